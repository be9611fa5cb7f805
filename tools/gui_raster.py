"""A tiny anti-aliased rasteriser for the game's generated pictures (saved as PNG by pnglib).

Shapes are signed distance functions in pixel units (negative inside); a shape is
painted with coverage clamp(0.5 - d, 0, 1), which gives one pixel of smooth edge at
any size. Everything is plain Python (standard library only) and deterministic: the
same script always writes the same bytes.
"""
import math

from pnglib import write_png


# ---------------------------------------------------------------------------
# Palette shared by every picture, so that all pages look like one game.
NIGHT_DEEP = (14, 18, 44)
NIGHT = (26, 34, 78)
NIGHT_MID = (44, 60, 124)
NIGHT_LIGHT = (78, 100, 170)
PUMPKIN = (246, 132, 24)
PUMPKIN_DARK = (186, 78, 8)
PUMPKIN_LIGHT = (255, 182, 84)
BONE = (245, 236, 214)
BONE_DARK = (196, 184, 160)
INK = (20, 16, 26)
GOLD = (250, 204, 56)
GOLD_DARK = (176, 122, 16)
GOLD_LIGHT = (255, 240, 160)
WITCH = (118, 54, 150)
SLIME = (104, 178, 64)
BLOOD = (200, 40, 36)
MOON = (250, 244, 210)

# The six item colours (kinds 0 to 5) and junk.
KIND_COLOURS = {
    "black": (40, 36, 44),
    "red": (214, 48, 40),
    "green": (70, 170, 60),
    "yellow": (240, 204, 40),
    "purple": (140, 70, 190),
    "blue": (50, 110, 220),
    "orange": (246, 132, 24),
}


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    """f < 1 darkens, f > 1 lightens towards white."""
    if f <= 1.0:
        return tuple(v * f for v in c)
    return mix(c, (255, 255, 255), min(1.0, f - 1.0))


# ---------------------------------------------------------------------------
# Shapes. Each has d(x, y) (signed distance in pixels) and a bounding box.
class Shape:
    def __init__(self, d, box):
        self.d = d
        self.box = box  # (x0, y0, x1, y1), generous

    def grow(self, r):
        d = self.d
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: d(x, y) - r, (x0 - r, y0 - r, x1 + r, y1 + r))

    def __or__(self, other):
        a, b = self.d, other.d
        return Shape(lambda x, y: min(a(x, y), b(x, y)), _union_box(self.box, other.box))

    def __and__(self, other):
        a, b = self.d, other.d
        return Shape(lambda x, y: max(a(x, y), b(x, y)), _meet_box(self.box, other.box))

    def __sub__(self, other):
        a, b = self.d, other.d
        return Shape(lambda x, y: max(a(x, y), -b(x, y)), self.box)


def _union_box(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def _meet_box(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(angle), math.sin(angle)
    m = min(rx, ry)

    def d(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * ca + dy * sa, -dx * sa + dy * ca
        k = math.hypot(u / rx, v / ry)
        return (k - 1.0) * m

    e = max(rx, ry)
    return Shape(d, (cx - e, cy - e, cx + e, cy + e))


def rrect(cx, cy, w, h, r=0.0, angle=0.0):
    """A w x h rectangle centred at (cx, cy) with corner radius r, turned by angle."""
    ca, sa = math.cos(angle), math.sin(angle)
    hw, hh = w * 0.5 - r, h * 0.5 - r

    def d(x, y):
        dx, dy = x - cx, y - cy
        u, v = abs(dx * ca + dy * sa) - hw, abs(-dx * sa + dy * ca) - hh
        outside = math.hypot(max(u, 0.0), max(v, 0.0))
        return outside + min(max(u, v), 0.0) - r

    e = math.hypot(w, h) * 0.5
    return Shape(d, (cx - e, cy - e, cx + e, cy + e))


def rect(x0, y0, x1, y1, r=0.0):
    return rrect((x0 + x1) * 0.5, (y0 + y1) * 0.5, x1 - x0, y1 - y0, r)


def _seg(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    wx, wy = px - ax, py - ay
    ll = vx * vx + vy * vy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / ll))
    return math.hypot(wx - vx * t, wy - vy * t)


def capsule(ax, ay, bx, by, r):
    return Shape(lambda x, y: _seg(x, y, ax, ay, bx, by) - r,
                 (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def stroke(points, width):
    """A polyline drawn with round joins and caps."""
    r = width * 0.5
    segs = list(zip(points, points[1:])) or [(points[0], points[0])]

    def d(x, y):
        return min(_seg(x, y, a[0], a[1], b[0], b[1]) for a, b in segs) - r

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(d, (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r))


def polygon(points):
    n = len(points)
    edges = [(points[i], points[(i + 1) % n]) for i in range(n)]

    def d(x, y):
        best = 1e9
        inside = False
        for (ax, ay), (bx, by) in edges:
            best = min(best, _seg(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y):
                xc = ax + (y - ay) * (bx - ax) / (by - ay)
                if x < xc:
                    inside = not inside
        return -best if inside else best

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(d, (min(xs), min(ys), max(xs), max(ys)))


def ring(cx, cy, r, width):
    h = width * 0.5
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - h,
                 (cx - r - h, cy - r - h, cx + r + h, cy + r + h))


def arc_points(cx, cy, rx, ry, a0, a1, steps=24):
    """Points along an elliptic arc; angles in degrees, 0 to the right, growing clockwise
    on screen (y down)."""
    out = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def star_points(cx, cy, r_out, r_in, n=5, turn=-90.0):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------------------
class Canvas:
    """RGBA picture with premultiplied float pixels."""

    def __init__(self, w, h, background=None):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)
        if background is not None:
            self.fill_rows(lambda y: background)

    def fill_rows(self, colour_of_row, alpha=1.0):
        """Paints the whole picture opaque (or with alpha) with a colour per row."""
        for y in range(self.h):
            c = colour_of_row(y)
            for x in range(self.w):
                self._blend(x, y, c, alpha)

    def _blend(self, x, y, c, a):
        if a <= 0.0:
            return
        i = (y * self.w + x) * 4
        p = self.px
        k = 1.0 - a
        p[i] = c[0] / 255.0 * a + p[i] * k
        p[i + 1] = c[1] / 255.0 * a + p[i + 1] * k
        p[i + 2] = c[2] / 255.0 * a + p[i + 2] * k
        p[i + 3] = a + p[i + 3] * k

    def draw(self, shape, colour, alpha=1.0, outline=None, width=0.0):
        """Fills a shape; colour is an (r, g, b) or a function (x, y) -> (r, g, b). With an
        outline, a band of the given width is painted around it first."""
        if outline is not None and width > 0:
            self._fill(shape.grow(width), outline, alpha)
        self._fill(shape, colour, alpha)

    def draw_all(self, shapes, colour, alpha=1.0, outline=None, width=0.0):
        """Like draw for several shapes that touch (the strokes of a word): every outline
        first, then every fill, so that no outline covers a neighbouring fill."""
        if outline is not None and width > 0:
            for s in shapes:
                self._fill(s.grow(width), outline, alpha)
        for s in shapes:
            self._fill(s, colour, alpha)

    def _fill(self, shape, colour, alpha):
        x0, y0, x1, y1 = shape.box
        xa, ya = max(0, int(math.floor(x0 - 1))), max(0, int(math.floor(y0 - 1)))
        xb, yb = min(self.w, int(math.ceil(x1 + 2))), min(self.h, int(math.ceil(y1 + 2)))
        d = shape.d
        flat = not callable(colour)
        for y in range(ya, yb):
            fy = y + 0.5
            for x in range(xa, xb):
                fx = x + 0.5
                cov = 0.5 - d(fx, fy)
                if cov <= 0.0:
                    continue
                if cov > 1.0:
                    cov = 1.0
                self._blend(x, y, colour if flat else colour(fx, fy), cov * alpha)

    def paste(self, other, ox, oy):
        """Draws another canvas over this one at (ox, oy)."""
        for y in range(other.h):
            ty = y + oy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(other.w):
                tx = x + ox
                if tx < 0 or tx >= self.w:
                    continue
                j = (y * other.w + x) * 4
                a = other.px[j + 3]
                if a <= 0.0:
                    continue
                i = (ty * self.w + tx) * 4
                k = 1.0 - a
                for c in range(4):
                    self.px[i + c] = other.px[j + c] + self.px[i + c] * k

    def tinted(self, colour, amount):
        """A copy whose colours are pulled towards colour by amount (alpha kept)."""
        out = Canvas(self.w, self.h)
        for i in range(0, len(self.px), 4):
            a = self.px[i + 3]
            out.px[i + 3] = a
            if a <= 0.0:
                continue
            for c in range(3):
                v = self.px[i + c] / a
                lum = (0.30 * self.px[i] + 0.59 * self.px[i + 1] + 0.11 * self.px[i + 2]) / a
                target = colour[c] / 255.0 * (0.35 + 0.9 * lum)
                out.px[i + c] = min(1.0, v + (target - v) * amount) * a
        return out

    def crop(self, x0, y0, w, h):
        out = Canvas(w, h)
        for y in range(h):
            src = ((y + y0) * self.w + x0) * 4
            out.px[y * w * 4:(y + 1) * w * 4] = self.px[src:src + w * 4]
        return out

    def rgba_bytes(self):
        out = bytearray(self.w * self.h * 4)
        p = self.px
        for i in range(0, len(p), 4):
            a = p[i + 3]
            if a <= 0.0:
                continue
            out[i] = min(255, int(p[i] / a * 255.0 + 0.5))
            out[i + 1] = min(255, int(p[i + 1] / a * 255.0 + 0.5))
            out[i + 2] = min(255, int(p[i + 2] / a * 255.0 + 0.5))
            out[i + 3] = min(255, int(a * 255.0 + 0.5))
        return bytes(out)


# ---------------------------------------------------------------------------
def save(canvas, path):
    """An 8-bit RGBA PNG; each row takes the filter (none, sub, up or paeth)
    whose output has the smallest sum of magnitudes."""
    stride = canvas.w * 4
    rgba = canvas.rgba_bytes()
    rows = [rgba[y * stride:(y + 1) * stride] for y in range(canvas.h)]
    write_png(path, canvas.w, canvas.h, rows, 4, filters=(0, 1, 2, 4))


# ---------------------------------------------------------------------------
# A stroke font for the few words painted into pictures (the splash, the logo and
# the letter blocks). Glyphs are polylines in a box 0..w wide and 0..1 high.
def _bowl(x0, y0, y1, w):
    """The right-hand bowl of P, R and B from (x0, y0) to (x0, y1), w wide."""
    r = (y1 - y0) * 0.5
    pts = [(x0, y0), (x0 + w - r, y0)]
    pts += arc_points(x0 + w - r, y0 + r, r, r, -90, 90, 12)[1:]
    pts += [(x0, y1)]
    return pts


GLYPHS = {
    "A": (0.72, [[(0.0, 1.0), (0.36, 0.0), (0.72, 1.0)], [(0.14, 0.62), (0.58, 0.62)]]),
    "B": (0.62, [[(0.0, 0.0), (0.0, 1.0)], _bowl(0.0, 0.0, 0.48, 0.56), _bowl(0.0, 0.48, 1.0, 0.62)]),
    "C": (0.66, [arc_points(0.38, 0.5, 0.38, 0.5, 40, 320, 30)]),
    "E": (0.54, [[(0.54, 0.0), (0.0, 0.0), (0.0, 1.0), (0.54, 1.0)], [(0.0, 0.5), (0.42, 0.5)]]),
    "H": (0.62, [[(0.0, 0.0), (0.0, 1.0)], [(0.62, 0.0), (0.62, 1.0)], [(0.0, 0.5), (0.62, 0.5)]]),
    "K": (0.62, [[(0.0, 0.0), (0.0, 1.0)], [(0.6, 0.0), (0.0, 0.6)], [(0.2, 0.45), (0.62, 1.0)]]),
    "L": (0.52, [[(0.0, 0.0), (0.0, 1.0), (0.52, 1.0)]]),
    "M": (0.8, [[(0.0, 1.0), (0.0, 0.0), (0.4, 0.62), (0.8, 0.0), (0.8, 1.0)]]),
    "O": (0.76, [arc_points(0.38, 0.5, 0.38, 0.5, 0, 360, 36)]),
    "P": (0.6, [[(0.0, 1.0), (0.0, 0.0)], _bowl(0.0, 0.0, 0.54, 0.6)]),
    "R": (0.62, [[(0.0, 1.0), (0.0, 0.0)], _bowl(0.0, 0.0, 0.52, 0.6), [(0.26, 0.52), (0.62, 1.0)]]),
    "T": (0.62, [[(0.0, 0.0), (0.62, 0.0)], [(0.31, 0.0), (0.31, 1.0)]]),
}


def text_width(word, height, spacing=0.22):
    return sum((GLYPHS[c][0] + spacing) * height if c != " " else 0.5 * height for c in word) \
        - spacing * height


def text_shapes(word, x, y, height, weight, spacing=0.22):
    """The strokes of a word, its top-left corner at (x, y), letters height pixels high
    and strokes weight pixels wide. Draw them with Canvas.draw_all."""
    shapes = []
    cx = x
    for c in word:
        if c == " ":
            cx += 0.5 * height
            continue
        w, lines = GLYPHS[c]
        for line in lines:
            shapes.append(stroke([(cx + px * height, y + py * height) for px, py in line], weight))
        cx += (w + spacing) * height
    return shapes
