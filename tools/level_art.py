"""Pictures of the suburb level: the object texture atlas, the ground
textures, the drop zone, the night sky and the height map. Used by
make_level.py; every picture is drawn from code with deterministic noise."""
import math

from pnglib import Canvas, Rand, hash01, mix, value_noise

TILE = 64
ATLAS_TILES = 8   # 8 x 8 tiles of 64 px in a 512 x 512 atlas

SIDING = {
    "mustard": (214, 176, 84), "slate": (104, 132, 176), "sage": (118, 156, 108),
    "barn": (164, 64, 54), "lavender": (150, 120, 172), "cream": (214, 208, 190),
    "teal": (72, 146, 150), "peach": (212, 146, 106),
}
SIDING_ORDER = ["mustard", "slate", "sage", "barn", "lavender", "cream", "teal", "peach"]
ROOFS = {"charcoal": (70, 70, 78), "brown": (104, 72, 52), "forest": (52, 84, 62), "plum": (86, 60, 92)}
ROOF_ORDER = ["charcoal", "brown", "forest", "plum"]
SHADE = 0.68   # faces turned away from the moon


def _scale(c, k):
    return tuple(min(255, v * k) for v in c)


# Tile names -> (column, row) in the atlas.
TILES = {}
for i, name in enumerate(SIDING_ORDER):
    TILES["siding_" + name] = (i, 0)
    TILES["siding_" + name + "_dark"] = (i, 1)
for i, name in enumerate(ROOF_ORDER):
    TILES["roof_" + name] = (2 * i, 2)
    TILES["roof_" + name + "_dark"] = (2 * i + 1, 2)
for i, name in enumerate(["window_lit", "window_orange", "window_dark", "door_red", "door_green",
                          "door_brown", "door_purple", "trim"]):
    TILES[name] = (i, 3)
for i, name in enumerate(["brick", "fence", "bark", "leaves_orange", "leaves_red", "leaves_green",
                          "pine", "bush"]):
    TILES[name] = (i, 4)
for i, name in enumerate(["pumpkin", "pumpkin_face", "stem", "metal", "lamp_glow", "gravestone",
                          "ghost", "barricade"]):
    TILES[name] = (i, 5)
for i, name in enumerate(["foundation", "porch_ceiling", "mailbox", "hay", "scarecrow", "cobweb",
                          "moon_face", "dark"]):
    TILES[name] = (i, 6)


def tile_uv(name, uu, vv):
    """Texture coordinate of the point (uu, vv) of a tile, both 0..1 with
    vv = 0 at the tile's bottom; kept two texels inside the tile."""
    col, row = TILES[name]
    inset = 2.0 / TILE
    uu = inset + (1 - 2 * inset) * min(1.0, max(0.0, uu))
    vv = inset + (1 - 2 * inset) * min(1.0, max(0.0, vv))
    n = float(ATLAS_TILES)
    return ((col + uu) / n, 1.0 - (row + 1.0 - vv) / n)


def _noise_tint(c, x, y, seed, amount=14, scale=5.0):
    k = (value_noise(x, y, scale, seed) - 0.5) * amount + (hash01(x, y, seed + 7) - 0.5) * amount * 0.4
    return tuple(v + k for v in c)


def _siding(base):
    def f(x, y):
        board = y % 8
        c = _scale(base, 1.05 - 0.12 * board / 7.0)
        if board == 7:
            c = _scale(base, 0.6)
        return _noise_tint(c, x, y, 11, 10) + (255,)
    return f


def _roof(base):
    def f(x, y):
        row = y // 8
        off = 4 if row % 2 else 0
        c = _scale(base, 1.0 + 0.08 * ((row * 7) % 3 - 1))
        if y % 8 == 7 or (x + off * 2) % 16 == 0:
            c = _scale(base, 0.55)
        return _noise_tint(c, x, y, 23, 16, 3.0) + (255,)
    return f


def _window(glass_top, glass_bottom):
    def f(x, y):
        frame = (230, 226, 214)
        if x < 5 or x > 58 or y < 5 or y > 58:
            return frame + (255,)
        if 30 <= x <= 33 or 30 <= y <= 33:
            return (200, 196, 180, 255)
        t = (y - 5) / 53.0
        c = mix(glass_top, glass_bottom, t)
        # a curtain edge on both sides
        if x < 11 or x > 52:
            c = _scale(c, 0.8)
        return c + (255,)
    return f


def _door(base):
    def f(x, y):
        if x < 4 or x > 59 or y < 3:
            return (230, 226, 214, 255)
        c = base
        if 12 <= y <= 22 and 14 <= x <= 49:
            return (250, 214, 120, 255)    # lit pane in the door
        for (px0, py0, px1, py1) in ((12, 28, 29, 60), (34, 28, 51, 60)):
            if px0 <= x <= px1 and py0 <= y <= py1:
                c = _scale(base, 0.8 if (x in (px0, px1) or y in (py0, py1)) else 1.1)
        if (x - 47) ** 2 + (y - 44) ** 2 <= 5:
            return (230, 200, 80, 255)     # knob
        return _noise_tint(c, x, y, 31, 8) + (255,)
    return f


def _brick(x, y):
    course = y // 8
    off = 8 if course % 2 else 0
    if y % 8 == 7 or (x + off) % 16 == 15:
        return (150, 140, 130, 255)
    return _noise_tint((150, 60, 46), x, y, 41, 22, 2.0) + (255,)


def _fence(x, y):
    if x % 16 in (0, 15):
        return (60, 42, 30, 255)
    c = (168, 128, 88) if (x // 16) % 2 else (156, 118, 80)
    if y % 21 == 0:
        c = _scale(c, 0.8)
    return _noise_tint(c, x, y * 0.25, 53, 20, 2.0) + (255,)


def _bark(x, y):
    streak = value_noise(x * 3.0, y * 0.3, 4.0, 61)
    return _noise_tint(_scale((92, 66, 46), 0.75 + 0.5 * streak), x, y, 62, 10) + (255,)


def _leaves(base, seed):
    def f(x, y):
        n = value_noise(x, y, 6.0, seed, wrap=64 // 6) * 0.6 + value_noise(x, y, 2.5, seed + 1) * 0.4
        return _scale(base, 0.55 + 0.8 * n) + (255,)
    return f


def _pumpkin(x, y):
    rib = abs(math.sin((x / 64.0) * math.pi * 4))
    return _noise_tint(_scale((232, 112, 20), 0.7 + 0.35 * rib), x, y, 71, 8) + (255,)


def _pumpkin_face():
    c = Canvas(TILE, TILE)
    c.shade(lambda x, y: _pumpkin(x, y))
    glow = (255, 216, 80, 255)
    c.polygon([(12, 26), (24, 26), (18, 14)], glow)
    c.polygon([(40, 26), (52, 26), (46, 14)], glow)
    c.polygon([(28, 34), (36, 34), (32, 28)], glow)
    mouth = [(8, 40), (16, 44), (20, 40), (26, 46), (32, 42), (38, 46), (44, 40), (48, 44), (56, 40),
             (50, 54), (14, 54)]
    c.polygon(mouth, glow)
    return c


def _lamp_glow(x, y):
    d = math.hypot(x - 31.5, y - 31.5) / 45.0
    return mix((255, 252, 220), (255, 200, 90), min(1.0, d)) + (255,)


def _gravestone():
    c = Canvas(TILE, TILE)
    c.shade(lambda x, y: _noise_tint((132, 134, 140), x, y, 81, 26, 3.0) + (255,))
    ink = (60, 60, 66, 255)
    for seg in (((14, 20), (14, 40)), ((14, 20), (22, 24)), ((22, 24), (14, 30)), ((14, 30), (22, 40)),
                ((30, 20), (30, 40)), ((38, 20), (38, 40)), ((38, 20), (46, 23)), ((46, 23), (46, 28)),
                ((46, 28), (38, 30))):
        c.line(seg[0][0], seg[0][1], seg[1][0], seg[1][1], 3, ink)
    c.rect(10, 48, 54, 50, ink)
    return c


def _ghost():
    c = Canvas(TILE, TILE, (236, 238, 246, 255))
    c.ellipse(24, 22, 4, 6, (30, 30, 40, 255))
    c.ellipse(40, 22, 4, 6, (30, 30, 40, 255))
    c.ellipse(32, 36, 5, 7, (30, 30, 40, 255))
    return c


def _barricade(x, y):
    if (x + y) // 12 % 2:
        return (240, 240, 240, 255)
    return (236, 110, 30, 255)


def _scarecrow():
    c = Canvas(TILE, TILE, (200, 170, 90, 255))
    c.shade(lambda x, y: _noise_tint((190, 160, 80), x, y * 0.3, 91, 30, 1.5) + (255,))
    c.rect(0, 0, 64, 10, (140, 40, 40, 255))
    return c


def _cobweb():
    c = Canvas(TILE, TILE, (24, 24, 30, 255))
    for k in range(8):
        a = k * math.pi / 4
        c.line(32, 32, 32 + 40 * math.cos(a), 32 + 40 * math.sin(a), 1, (200, 200, 210, 255))
    for r in (8, 16, 24):
        pts = [(32 + r * math.cos(k * math.pi / 4), 32 + r * math.sin(k * math.pi / 4)) for k in range(9)]
        for i in range(8):
            c.line(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 1, (200, 200, 210, 255))
    return c


def atlas():
    img = Canvas(TILE * ATLAS_TILES, TILE * ATLAS_TILES, (0, 0, 0, 255))

    def put(name, src):
        col, row = TILES[name]
        ox, oy = col * TILE, row * TILE
        if callable(src):
            for y in range(TILE):
                for x in range(TILE):
                    img.set(ox + x, oy + y, src(x, y))
        else:
            for y in range(TILE):
                for x in range(TILE):
                    img.set(ox + x, oy + y, src.px[y][x])

    for name in SIDING_ORDER:
        put("siding_" + name, _siding(SIDING[name]))
        put("siding_" + name + "_dark", _siding(_scale(SIDING[name], SHADE)))
    for name in ROOF_ORDER:
        put("roof_" + name, _roof(ROOFS[name]))
        put("roof_" + name + "_dark", _roof(_scale(ROOFS[name], SHADE)))
    put("window_lit", _window((255, 236, 150), (250, 190, 80)))
    put("window_orange", _window((255, 170, 60), (220, 100, 30)))
    put("window_dark", _window((40, 56, 96), (24, 32, 60)))
    put("door_red", _door((150, 36, 36)))
    put("door_green", _door((36, 100, 60)))
    put("door_brown", _door((100, 64, 40)))
    put("door_purple", _door((96, 50, 120)))
    put("trim", lambda x, y: _noise_tint((226, 222, 210), x, y, 5, 8) + (255,))
    put("brick", _brick)
    put("fence", _fence)
    put("bark", _bark)
    put("leaves_orange", _leaves((226, 118, 28), 101))
    put("leaves_red", _leaves((178, 40, 30), 103))
    put("leaves_green", _leaves((60, 110, 50), 105))
    put("pine", _leaves((30, 76, 52), 107))
    put("bush", _leaves((52, 96, 46), 109))
    put("pumpkin", _pumpkin)
    put("pumpkin_face", _pumpkin_face())
    put("stem", lambda x, y: _noise_tint((80, 110, 40), x, y, 111, 20) + (255,))
    put("metal", lambda x, y: _noise_tint((44, 46, 54), x, y, 113, 8) + (255,))
    put("lamp_glow", _lamp_glow)
    put("gravestone", _gravestone())
    put("ghost", _ghost())
    put("barricade", _barricade)
    put("foundation", lambda x, y: _noise_tint((120, 116, 110), x, y, 121, 20, 2.0) + (255,))
    put("porch_ceiling", lambda x, y: _noise_tint((190, 186, 176), x, y, 123, 8) + (255,))
    put("mailbox", lambda x, y: _noise_tint((40, 60, 120), x, y, 125, 8) + (255,))
    put("hay", lambda x, y: _noise_tint((206, 176, 90), x, y * 0.2, 127, 40, 1.5) + (255,))
    put("scarecrow", _scarecrow())
    put("cobweb", _cobweb())
    put("moon_face", lambda x, y: (250, 240, 200, 255))
    put("dark", lambda x, y: (20, 22, 30, 255))
    return img


# Ground textures: tileable, sized so that they repeat every few metres.
def grass(size=256):
    c = Canvas(size, size)
    per = size // 16

    def f(x, y):
        n = value_noise(x, y, 16.0, 201, wrap=size // 16) * 0.5 + value_noise(x, y, 4.0, 202, wrap=size // 4) * 0.5
        blade = hash01(x, y // 2, 203) * 0.25
        return _scale((58, 98, 50), 0.7 + 0.45 * n + blade) + (255,)
    del per
    c.shade(f)
    return c


def asphalt(size=128):
    c = Canvas(size, size)

    def f(x, y):
        n = value_noise(x, y, 8.0, 211, wrap=size // 8)
        speck = hash01(x, y, 212)
        v = 52 + 22 * n + (22 if speck > 0.96 else 0)
        return (v, v, v + 6, 255)
    c.shade(f)
    return c


def concrete(size=128):
    c = Canvas(size, size)

    def f(x, y):
        if x % 64 == 0 or y % 64 == 0:
            return (112, 110, 106, 255)   # expansion joints every slab
        n = value_noise(x, y, 8.0, 221, wrap=size // 8)
        v = 150 + 26 * n + (hash01(x, y, 222) - 0.5) * 10
        return (v, v - 2, v - 6, 255)
    c.shade(f)
    return c


def porch_boards(size=128):
    c = Canvas(size, size)

    def f(x, y):
        if y % 16 == 15:
            return (70, 48, 32, 255)
        n = value_noise(x * 0.25, y, 4.0, 231, wrap=size // 16)
        return _scale((150, 104, 66), 0.8 + 0.35 * n) + (255,)
    c.shade(f)
    return c


def drop_zone(size=256):
    """The painted circle of the drop box in the middle of the cul-de-sac:
    a ring, a jack-o'-lantern face and a candy-corn border, over asphalt."""
    base = asphalt(size)
    c = base
    h = size / 2.0
    c.disc(h, h, h * 0.98, (236, 120, 24, 255))
    c.disc(h, h, h * 0.88, (40, 30, 40, 255))
    c.disc(h, h, h * 0.80, (236, 120, 24, 255))
    for k in range(24):   # candy corn dashes on the dark band
        a = k * 2 * math.pi / 24
        cx, cy = h + h * 0.84 * math.cos(a), h + h * 0.84 * math.sin(a)
        c.disc(cx, cy, size * 0.018, (255, 236, 160, 255))
    glow = (255, 220, 90, 255)
    s = size / 256.0
    c.polygon([(h - 60 * s, h - 20 * s), (h - 20 * s, h - 20 * s), (h - 40 * s, h - 60 * s)], glow)
    c.polygon([(h + 20 * s, h - 20 * s), (h + 60 * s, h - 20 * s), (h + 40 * s, h - 60 * s)], glow)
    mouth = [(h - 70 * s, h + 15 * s), (h - 45 * s, h + 28 * s), (h - 30 * s, h + 15 * s),
             (h - 12 * s, h + 30 * s), (h + 12 * s, h + 15 * s), (h + 30 * s, h + 30 * s),
             (h + 45 * s, h + 15 * s), (h + 70 * s, h + 28 * s), (h + 40 * s, h + 65 * s),
             (h - 40 * s, h + 65 * s)]
    c.polygon(mouth, glow)
    return c


def sky(width=512, height=512):
    """One copy of the sky round the level. The game shows it six times,
    every other copy turned half a turn, so the picture is symmetric top to
    bottom except for the moon, which sits in the lower half (the part seen
    above the horizon) and so shows only in the upright copies."""
    c = Canvas(width, height)
    deep = (12, 18, 58)
    mid = (24, 40, 104)
    haze = (70, 70, 120)

    def f(x, y):
        t = abs((y + 0.5) / height - 0.5) * 2.0   # 0 in the middle, 1 at both rims
        col = mix(deep, mid, t ** 1.5)
        if t > 0.8:
            col = mix(col, haze, ((t - 0.8) / 0.2) ** 2)
        n = value_noise(x, y, 48.0, 301, wrap=width // 48) - 0.5
        return tuple(v + n * 10 for v in col) + (255,)
    c.shade(f)
    r = Rand(302)
    for _ in range(340):
        x, y = r.uniform(0, width), r.uniform(0, height)
        t = abs(y / height - 0.5) * 2.0
        if t > 0.86:
            continue
        size = 0.6 + r.random() * (1.4 if r.random() < 0.9 else 2.4)
        bright = 150 + r.random() * 105
        c.disc(x, y, size, (bright, bright, min(255, bright + 30), 255))
    # Tree and roof line far away, on both rims (one of them shows in each copy).
    for rim in (0, 1):
        for x in range(width):
            hill = 10 + 8 * value_noise(x, rim, 40.0, 310 + rim, wrap=width // 40)
            tree = 10 * max(0.0, value_noise(x, rim, 6.0, 320 + rim, wrap=width // 6) - 0.35)
            top = int(hill + tree)
            for k in range(top):
                y = height - 1 - k if rim == 0 else k
                c.set(x, y, (10, 12, 24, 255))
    # The moon: big, warm, a little cratered, with a soft halo.
    mx, my, mr = width * 0.5, height * 0.68, 38.0

    def halo(x, y):
        d = math.hypot(x + 0.5 - mx, y + 0.5 - my)
        if d < mr or d > mr * 2.6:
            return None
        return (120, 120, 160, 90 * (1 - (d - mr) / (mr * 1.6)) ** 2)
    c.shade(halo, (int(mx - mr * 3), int(my - mr * 3), int(mx + mr * 3), int(my + mr * 3)))
    c.disc(mx, my, mr, (248, 236, 190, 255))
    for (dx, dy, rr) in ((-12, -8, 7), (10, 6, 9), (-4, 16, 5), (14, -14, 4)):
        c.disc(mx + dx, my + dy, rr, (226, 212, 166, 255))
    return c


def height_map(size, byte):
    c = Canvas(size, size, (byte, byte, byte, 255))
    return c
