"""Small, deterministic helpers shared by the content generators: a PNG
writer (zlib and struct only, one IDAT chunk), an uncompressed BMP writer,
an RGBA canvas with a few drawing primitives, hash noise and a seeded random
source that does not depend on the Python version."""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def out_path(*parts):
    """A path under the repository root; its folder is created."""
    path = os.path.join(ROOT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def chunk(kind, data):
    """One PNG chunk: length, type, data and the CRC of type and data."""
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


ALL_FILTERS = (0, 1, 2, 3, 4)


def _filter_rows(rows, bpp, filters=ALL_FILTERS):
    """Each row with the filter that gives the smallest sum of signed bytes,
    the usual heuristic; only the given filter numbers are tried, and ties go
    to the lower filter number."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        n = len(row)
        cands = []
        if 0 in filters:
            cands.append((0, bytes(row)))
        if 1 in filters:
            cands.append((1, bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 255 for i in range(n))))
        if 2 in filters:
            cands.append((2, bytes((row[i] - prev[i]) & 255 for i in range(n))))
        if 3 in filters:
            cands.append((3, bytes((row[i] - (((row[i - bpp] if i >= bpp else 0) + prev[i]) >> 1)) & 255
                                   for i in range(n))))
        if 4 in filters:
            cands.append((4, bytes((row[i] - _paeth(row[i - bpp] if i >= bpp else 0, prev[i],
                                                    prev[i - bpp] if i >= bpp else 0)) & 255 for i in range(n))))
        best, best_cost = None, None
        for c in cands:
            cost = sum(v if v < 128 else 256 - v for v in c[1])
            if best_cost is None or cost < best_cost:
                best, best_cost = c, cost
        out.append(best[0])
        out += best[1]
        prev = row
    return bytes(out)


def png_bytes(width, height, rows, channels, filters=ALL_FILTERS):
    """rows: height byte strings of width * channels bytes, top row first.
    channels 1 = grey, 3 = RGB, 4 = RGBA; bit depth 8, not interlaced."""
    ctype = {1: 0, 3: 2, 4: 6}[channels]
    assert len(rows) == height and all(len(r) == width * channels for r in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, ctype, 0, 0, 0)
    data = zlib.compress(_filter_rows(rows, channels, filters), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def write_png(path, width, height, rows, channels, filters=ALL_FILTERS):
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, rows, channels, filters))


def bmp_bytes(width, height, rows, bpp):
    """An uncompressed BMP. rows: top row first; 8-bit rows hold palette
    indices (a grey palette), 24-bit rows hold (r, g, b) tuples."""
    bytes_per_pixel = bpp // 8
    row_bytes = (width * bytes_per_pixel + 3) & ~3
    palette = b"".join(bytes((i, i, i, 0)) for i in range(256)) if bpp == 8 else b""
    pixels = b""
    for row in reversed(rows):  # BMP rows run bottom-up
        data = b""
        for p in row:
            if bpp == 8:
                data += bytes((p,))
            else:
                r, g, b = p
                data += bytes((b, g, r))
        pixels += data + b"\0" * (row_bytes - len(data))
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, len(pixels), 2835, 2835,
                       256 if bpp == 8 else 0, 0)
    return header + info + palette + pixels


def write_file(folder, name, data):
    """data as bytes, or as text when it is a str."""
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(os.path.join(folder, name), mode) as f:
        f.write(data)


class Rand:
    """A 32-bit linear congruential generator: the same numbers everywhere."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def random(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.random()

    def below(self, n):
        return int(self.random() * n) % n


def hash01(x, y, seed=0):
    """Integer hash of a lattice point to [0, 1)."""
    x, y = int(math.floor(x)), int(math.floor(y))
    h = (x * 374761393 + y * 668265263 + seed * 144665) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / 16777216.0


def value_noise(x, y, scale, seed=0, wrap=None):
    """Smooth noise in [0, 1); with wrap the lattice repeats every wrap cells,
    so a tile made of it repeats without a seam."""
    fx, fy = x / scale, y / scale
    ix, iy = int(math.floor(fx)), int(math.floor(fy))
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)

    def lattice(a, b):
        if wrap:
            a, b = a % wrap, b % wrap
        return hash01(a, b, seed)

    v00, v10 = lattice(ix, iy), lattice(ix + 1, iy)
    v01, v11 = lattice(ix, iy + 1), lattice(ix + 1, iy + 1)
    return (v00 * (1 - tx) + v10 * tx) * (1 - ty) + (v01 * (1 - tx) + v11 * tx) * ty


def clamp8(v):
    v = int(round(v))
    return 0 if v < 0 else 255 if v > 255 else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


class Canvas:
    """An RGBA picture of floats 0..255, top row first. Drawing blends with
    the source alpha; coverage gives soft edges one pixel wide."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.w, self.h = width, height
        c = tuple(colour) + ((255,) if len(colour) == 3 else ())
        self.px = [[list(c) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        r, g, b = colour[0], colour[1], colour[2]
        a = (colour[3] if len(colour) > 3 else 255) / 255.0 * min(cover, 1.0)
        p = self.px[y][x]
        da = p[3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for i, s in enumerate((r, g, b)):
            p[i] = (s * a + p[i] * da * (1 - a)) / oa
        p[3] = oa * 255.0

    def set(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            c = list(colour) + ([255] if len(colour) == 3 else [])
            self.px[y][x] = c

    def shade(self, fn, box=None):
        """Blends fn(x, y) -> colour or None over every pixel (of the box)."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                c = fn(x, y)
                if c is not None:
                    self.blend(x, y, c)

    def shape(self, inside_dist, colour, box):
        """inside_dist(px, py) gives a signed distance (negative inside) at a
        pixel centre; edges are antialiased over one pixel."""
        x0, y0, x1, y1 = [int(v) for v in box]
        for y in range(max(0, y0 - 1), min(self.h, y1 + 2)):
            for x in range(max(0, x0 - 1), min(self.w, x1 + 2)):
                d = inside_dist(x + 0.5, y + 0.5)
                cover = 0.5 - d
                if cover > 0:
                    self.blend(x, y, colour, cover)

    def disc(self, cx, cy, r, colour):
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - r, colour, (cx - r, cy - r, cx + r, cy + r))

    def ellipse(self, cx, cy, rx, ry, colour):
        def d(x, y):
            k = math.hypot((x - cx) / rx, (y - cy) / ry)
            return (k - 1.0) * min(rx, ry)
        self.shape(d, colour, (cx - rx, cy - ry, cx + rx, cy + ry))

    def rect(self, x0, y0, x1, y1, colour):
        def d(x, y):
            return max(x0 - x, x - x1, y0 - y, y - y1)
        self.shape(d, colour, (x0, y0, x1, y1))

    def polygon(self, pts, colour):
        """A convex or concave polygon by the even-odd rule, antialiased by
        distance to the nearest edge."""
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]

        def d(x, y):
            inside = False
            best = 1e9
            n = len(pts)
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                if (ay > y) != (by > y):
                    if x < ax + (y - ay) * (bx - ax) / (by - ay):
                        inside = not inside
                ex, ey = bx - ax, by - ay
                l2 = ex * ex + ey * ey
                t = 0 if l2 == 0 else max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / l2))
                best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
            return -best if inside else best
        self.shape(d, colour, (min(xs), min(ys), max(xs), max(ys)))

    def line(self, ax, ay, bx, by, width, colour):
        def d(x, y):
            ex, ey = bx - ax, by - ay
            l2 = ex * ex + ey * ey
            t = 0 if l2 == 0 else max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / l2))
            return math.hypot(x - ax - t * ex, y - ay - t * ey) - width / 2.0
        r = width
        self.shape(d, colour, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))

    def star(self, cx, cy, r_out, r_in, points, colour, turn=0.0):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = turn - math.pi / 2 + i * math.pi / points
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.polygon(pts, colour)

    def save(self, path, channels=4):
        rows = []
        for y in range(self.h):
            row = bytearray()
            for p in self.px[y]:
                if channels == 4:
                    row += bytes((clamp8(p[0]), clamp8(p[1]), clamp8(p[2]), clamp8(p[3])))
                elif channels == 3:
                    row += bytes((clamp8(p[0]), clamp8(p[1]), clamp8(p[2])))
                else:
                    row.append(clamp8(p[0]))
            rows.append(bytes(row))
        write_png(path, self.w, self.h, rows, channels)


def fmt(v, digits=3):
    """A number as short fixed-point text, without -0 and trailing zeros."""
    s = ("%." + str(digits) + "f") % v
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    if s in ("-0", ""):
        s = "0"
    return s
