#!/usr/bin/env python3
"""Writes the suburb level under resources/levels/suburbs/:

  suburbs.scn            the scene file
  heightmap.png          flat ground over the whole level
  sky.png, atlas.png     sky picture and the texture of every placed object
  ground_*.png           ground textures; ground/*.mesh the ground meshes
  meshes/*.mesh          placed objects (static strip meshes, inches, z up)
  item_spots.txt         item-station spots ("Position:" lines, inches)
  ai_nodes.txt           the AI waypoints as a position file
  waypoint_links.txt     the same waypoints in level units with their links
  walls_*.txt            wall boxes ("Vertices:" entries, inches)

and the HUD's minimap of the level, resources/gui/minimap.png (see
level_minimap.py).

The layout: a cul-de-sac with the drop box painted at its centre, seven
houses round it and two along the street that leaves it to the south, all
fenced in. Level units are metres; model files are in inches, z up, and a
level point (x, y) is the model point (39.37 x, -39.37 y).

waypoint_links.txt holds "waypoints N", then N lines "index x y", then
"links M", then M lines "a b" (both directions). The computer players'
waypoint file is built from it."""
import math
import os

import gui_raster
import level_art
import level_minimap
from pnglib import Rand, fmt, out_path

INCH = 39.37
HALF = 42.0           # the level spans -42..42 on both axes
FENCE = 40.0          # inner face of the boundary fence
HEIGHT_BYTE = 151
GROUND = (HEIGHT_BYTE * (1.293 - (-1.89))) / 255 + (-1.89)   # the height the map gives
LEVEL_DIR = "resources/levels/suburbs"
CLEAR_NODE = 1.0      # waypoint clearance from walls
CLEAR_LINK = 0.6      # clearance of a link (largest player radius 0.45 plus a margin)


def rel(*parts):
    return "/".join((LEVEL_DIR,) + parts)


def model(x, y, z):
    return (x * INCH, -y * INCH, z * INCH)


def unit(a):
    return (math.cos(a), math.sin(a))


# ---------------------------------------------------------------- meshes

class Mesh:
    """A static mesh as triangle strips. Faces are given counter-clockwise as
    seen from outside in level space (x east, y north, z up); the level to
    model mapping mirrors y, so the writer reverses them."""

    def __init__(self):
        self.strips = []

    def quad(self, a, b, c, d, tile, u0=0.0, v0=0.0, u1=1.0, v1=1.0):
        """a, b, c, d: bottom-left, bottom-right, top-right, top-left."""
        uv = [level_art.tile_uv(tile, u0, v0), level_art.tile_uv(tile, u1, v0),
              level_art.tile_uv(tile, u1, v1), level_art.tile_uv(tile, u0, v1)]
        # model-space counter-clockwise is a, d, c, b; as a strip: a, d, b, c
        self.strips.append([(a, uv[0]), (d, uv[3]), (b, uv[1]), (c, uv[2])])

    def tri(self, a, b, c, tile, uva=(0, 0), uvb=(1, 0), uvc=(0.5, 1)):
        t = [level_art.tile_uv(tile, *uva), level_art.tile_uv(tile, *uvb), level_art.tile_uv(tile, *uvc)]
        self.strips.append([(a, t[0]), (c, t[2]), (b, t[1])])

    def triangles(self):
        return sum(len(s) - 2 for s in self.strips)

    def text(self):
        out = ["%d" % len(self.strips)]
        for s in self.strips:
            out.append("%d" % len(s))
            out.append("\n".join("%s %s %s" % tuple(fmt(v, 2) for v in model(*p)) for p, _ in s))
            out.append("\n".join("%s %s" % (fmt(uv[0], 5), fmt(uv[1], 5)) for _, uv in s))
        return "\n".join(out) + "\n"


def right_of(n):
    """Right-hand direction of someone outside a vertical face with
    outward normal n, looking at it."""
    return (-n[1], n[0])


def wall(m, p, n, half_w, z0, z1, tile, u0=0.0, u1=1.0, v0=0.0, v1=1.0):
    r = right_of(n)
    bl = (p[0] - r[0] * half_w, p[1] - r[1] * half_w)
    br = (p[0] + r[0] * half_w, p[1] + r[1] * half_w)
    m.quad((bl[0], bl[1], z0), (br[0], br[1], z0), (br[0], br[1], z1), (bl[0], bl[1], z1), tile, u0, v0, u1, v1)


def box(m, c, ax, hl, hd, z0, z1, tiles, top=True, bottom=False):
    """An upright box centred on c, its first axis ax (unit), half sizes hl
    along ax and hd across. tiles: one name or (sides, top)."""
    side, top_tile = (tiles, tiles) if isinstance(tiles, str) else tiles
    ay = (-ax[1], ax[0])
    for n, off, hw in ((ax, hl, hd), ((-ax[0], -ax[1]), hl, hd), (ay, hd, hl), ((-ay[0], -ay[1]), hd, hl)):
        wall(m, (c[0] + n[0] * off, c[1] + n[1] * off), n, hw, z0, z1, side)
    corners = [(c[0] + sx * hl * ax[0] + sy * hd * ay[0], c[1] + sx * hl * ax[1] + sy * hd * ay[1])
               for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    if top:
        a, b, cc, d = corners
        m.quad((a[0], a[1], z1), (b[0], b[1], z1), (cc[0], cc[1], z1), (d[0], d[1], z1), top_tile)
    if bottom:
        a, b, cc, d = corners
        m.quad((d[0], d[1], z0), (cc[0], cc[1], z0), (b[0], b[1], z0), (a[0], a[1], z0), top_tile)


def lathe(m, c, z0, profile, segments, tile, turn=0.0, face_tile=None, face_segments=0):
    """A surface of revolution about the vertical line through c: profile is
    a list of (radius, height above z0) from the bottom up. face_tile covers
    face_segments segments centred on the angle turn."""
    for i in range(len(profile) - 1):
        (r0, h0), (r1, h1) = profile[i], profile[i + 1]
        for j in range(segments):
            a0 = turn + (j - face_segments / 2.0) * 2 * math.pi / segments
            a1 = a0 + 2 * math.pi / segments
            tile_j, u0, u1 = tile, j / float(segments), (j + 1) / float(segments)
            if face_tile and j < face_segments:
                tile_j, u0, u1 = face_tile, j / float(face_segments), (j + 1) / float(face_segments)
            va, vb = i / float(len(profile) - 1), (i + 1) / float(len(profile) - 1)
            p00 = (c[0] + r0 * math.cos(a0), c[1] + r0 * math.sin(a0), z0 + h0)
            p01 = (c[0] + r0 * math.cos(a1), c[1] + r0 * math.sin(a1), z0 + h0)
            p10 = (c[0] + r1 * math.cos(a0), c[1] + r1 * math.sin(a0), z0 + h1)
            p11 = (c[0] + r1 * math.cos(a1), c[1] + r1 * math.sin(a1), z0 + h1)
            if r1 == 0:
                m.tri(p00, p01, p10, tile_j, (u0, va), (u1, va), ((u0 + u1) / 2, vb))
            elif r0 == 0:
                m.tri(p00, p11, p10, tile_j, ((u0 + u1) / 2, va), (u1, vb), (u0, vb))
            else:
                m.quad(p00, p01, p11, p10, tile_j, u0, va, u1, vb)


# ---------------------------------------------------------------- walls

class Walls:
    """Wall boxes in level units: centre, unit axis, half extents."""

    def __init__(self):
        self.files = {}

    def add(self, group, label, c, ax, hl, hd):
        assert hl > 0.05 and hd > 0.05, label
        self.files.setdefault(group, []).append((label, c, ax, hl, hd))

    def all(self):
        return [b for g in sorted(self.files) for b in self.files[g]]

    @staticmethod
    def corners(b):
        _, c, ax, hl, hd = b
        ay = (-ax[1], ax[0])
        return [(c[0] + sx * hl * ax[0] + sy * hd * ay[0], c[1] + sx * hl * ax[1] + sy * hd * ay[1])
                for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]

    def text(self, group):
        out = ["Wall boxes of the suburb level, in inches.", ""]
        for b in self.files[group]:
            # Corners counter-clockwise in model space, written P0, P1, P3, P2,
            # so that P1 neighbours P0 and P3 and (P1 - P3) x (P1 - P0) > 0.
            pts = [model(x, y, GROUND) for x, y in self.corners(b)]
            pts.reverse()   # level counter-clockwise is model clockwise
            c0, c1, c2, c3 = pts
            ordered = [c0, c1, c3, c2]
            d1 = (c1[0] - c2[0], c1[1] - c2[1])
            d2 = (c1[0] - c0[0], c1[1] - c0[1])
            assert d1[0] * d2[1] - d1[1] * d2[0] > 0
            out.append("Box " + b[0])
            out.append("Vertices:")
            for p in ordered:
                out.append("%s %s %s" % (fmt(p[0], 3), fmt(p[1], 3), fmt(p[2], 3)))
            out.append("")
        return "\n".join(out) + "\n"

    def distance(self, p):
        return min(box_distance(p, b) for b in self.all())

    def segment_clear(self, a, b, clearance):
        n = max(2, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.1))
        for i in range(n + 1):
            t = i / float(n)
            if self.distance((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)) < clearance:
                return False
        return True


def box_distance(p, b):
    _, c, ax, hl, hd = b
    dx, dy = p[0] - c[0], p[1] - c[1]
    u = dx * ax[0] + dy * ax[1]
    v = -dx * ax[1] + dy * ax[0]
    ou, ov = max(0.0, abs(u) - hl), max(0.0, abs(v) - hd)
    return math.hypot(ou, ov)


# ---------------------------------------------------------------- layout

class House:
    def __init__(self, front, axis_angle, siding, roof, door, storeys, seed):
        self.front = front              # centre of the front face
        self.angle = axis_angle         # direction from the front to the back
        self.d = unit(axis_angle)
        self.l = (-self.d[1], self.d[0])
        self.siding, self.roof, self.door, self.storeys, self.seed = siding, roof, door, storeys, seed
        self.width, self.depth = 9.0, 8.0

    def at(self, s, t):
        return (self.front[0] + s * self.l[0] + t * self.d[0], self.front[1] + s * self.l[1] + t * self.d[1])


RING_ANGLES = [330, 10, 50, 90, 130, 170, 210]
RING_FRONT = 20.0
SIDINGS = level_art.SIDING_ORDER
DOORS = ["door_red", "door_green", "door_brown", "door_purple"]


def make_houses():
    houses = []
    for k, deg in enumerate(RING_ANGLES):
        a = math.radians(deg)
        houses.append(House((RING_FRONT * math.cos(a), RING_FRONT * math.sin(a)), a,
                            SIDINGS[k % 8], level_art.ROOF_ORDER[k % 4], DOORS[k % 4], 1 + (k % 3 == 1), k))
    # Two along the street, facing it.
    houses.append(House((-11.0, -29.0), math.pi, SIDINGS[7], "brown", "door_green", 2, 7))
    houses.append(House((11.0, -29.0), 0.0, SIDINGS[5], "plum", "door_red", 1, 8))
    return houses


def build_house(m, h):
    wall_top = 2.9 * h.storeys
    siding = "siding_" + h.siding
    dark = siding + "_dark"
    hw, dep = h.width / 2.0, h.depth
    rnd = Rand(100 + h.seed)
    # Walls in panels of about 3 m so that the siding keeps its scale.
    faces = [((0.0, 0.0), (-h.d[0], -h.d[1]), hw, siding),                 # front
             ((0.0, dep), h.d, hw, dark),                                  # back
             ((hw, dep / 2), h.l, dep / 2, dark),                          # left side
             ((-hw, dep / 2), (-h.l[0], -h.l[1]), dep / 2, siding)]        # right side
    for (s, t), n, half, tile in faces:
        p = h.at(s, t)
        r = right_of(n)
        panels = max(1, int(round(half * 2 / 3.0)))
        for i in range(panels):
            for k in range(h.storeys):
                o0 = -half + 2 * half * i / panels
                o1 = -half + 2 * half * (i + 1) / panels
                mid = (o0 + o1) / 2
                c = (p[0] + r[0] * mid, p[1] + r[1] * mid)
                wall(m, c, n, (o1 - o0) / 2, GROUND + 2.9 * k, GROUND + 2.9 * (k + 1), tile)
        # foundation strip
        wall(m, (p[0] + n[0] * 0.05, p[1] + n[1] * 0.05), n, half + 0.05, GROUND, GROUND + 0.35, "foundation")
    # Gable roof, ridge along the house's width; overhang 0.4.
    rise = 2.3
    ov = 0.4
    z_e, z_r = GROUND + wall_top, GROUND + wall_top + rise
    roof, roof_dark = "roof_" + h.roof, "roof_" + h.roof + "_dark"
    fl, fr = h.at(hw + ov, -ov), h.at(-hw - ov, -ov)
    bl, br = h.at(hw + ov, dep + ov), h.at(-hw - ov, dep + ov)
    rl, rr = h.at(hw + ov, dep / 2), h.at(-hw - ov, dep / 2)
    # front slope: seen from the front, bottom-left is the house's right end
    m.quad((fr[0], fr[1], z_e), (fl[0], fl[1], z_e), (rl[0], rl[1], z_r), (rr[0], rr[1], z_r), roof)
    m.quad((bl[0], bl[1], z_e), (br[0], br[1], z_e), (rr[0], rr[1], z_r), (rl[0], rl[1], z_r), roof_dark)
    # undersides of the eaves
    m.quad((rl[0], rl[1], z_r - 0.12), (fl[0], fl[1], z_e - 0.12), (fr[0], fr[1], z_e - 0.12),
           (rr[0], rr[1], z_r - 0.12), "porch_ceiling")
    m.quad((rr[0], rr[1], z_r - 0.12), (br[0], br[1], z_e - 0.12), (bl[0], bl[1], z_e - 0.12),
           (rl[0], rl[1], z_r - 0.12), "porch_ceiling")
    # gable ends
    gl0, gl1, glr = h.at(hw, 0), h.at(hw, dep), h.at(hw, dep / 2)
    m.tri((gl0[0], gl0[1], z_e), (gl1[0], gl1[1], z_e), (glr[0], glr[1], z_r), dark)
    gr0, gr1, grr = h.at(-hw, dep), h.at(-hw, 0), h.at(-hw, dep / 2)
    m.tri((gr0[0], gr0[1], z_e), (gr1[0], gr1[1], z_e), (grr[0], grr[1], z_r), siding)
    # chimney on the left end
    ch = h.at(hw - 1.2, dep * 0.7)
    box(m, ch, h.d, 0.45, 0.45, z_e - 0.5, z_r + 1.0, ("brick", "dark"))
    # door and windows stand a little out of the walls
    front_n = (-h.d[0], -h.d[1])
    dp = h.at(0, -0.05)
    box(m, dp, h.l, 0.6, 0.06, GROUND, GROUND + 2.15, ("trim", "trim"))
    wall(m, h.at(0, -0.12), front_n, 0.52, GROUND + 0.02, GROUND + 2.08, h.door)

    def window(s, t, n, z, lit):
        c = h.at(s, t)
        c = (c[0] + n[0] * 0.05, c[1] + n[1] * 0.05)
        box(m, c, (n[1], -n[0]), 0.62, 0.07, z, z + 1.25, ("trim", "trim"))
        tile = "window_lit" if lit == 1 else "window_orange" if lit == 2 else "window_dark"
        wall(m, (c[0] + n[0] * 0.075, c[1] + n[1] * 0.075), n, 0.55, z + 0.06, z + 1.19, tile)

    for k in range(h.storeys):
        z = GROUND + 0.95 + 2.9 * k
        xs = (-2.8, 2.8) if k == 0 else (-2.8, 0.0, 2.8)
        for s in xs:
            window(s, 0.0, front_n, z, 1 if rnd.random() < 0.75 else 2)
        window(0.0, dep, h.d, z, 1 if rnd.random() < 0.4 else 0)
        window(hw, dep / 2, h.l, z, 1 if rnd.random() < 0.5 else 0)
        window(-hw, dep / 2, (-h.l[0], -h.l[1]), z, 1 if rnd.random() < 0.5 else 0)
    # porch roof on two posts
    pz = GROUND + 2.7
    pc = h.at(0, -1.1)
    box(m, pc, h.l, 2.5, 1.25, pz, pz + 0.18, ("trim", "roof_" + h.roof), bottom=True)
    for s in (-2.1, 2.1):
        box(m, h.at(s, -2.05), h.l, 0.1, 0.1, GROUND, pz, "trim")
    # a lamp over the door
    box(m, h.at(0.9, -0.15), h.l, 0.12, 0.1, GROUND + 1.9, GROUND + 2.2, "lamp_glow")


def pumpkin(m, p, r, carved_turn=None):
    profile = [(0.0, 0.0), (r * 0.7, r * 0.1), (r, r * 0.5), (r * 0.85, r * 0.95), (0.0, r * 1.05)]
    if carved_turn is None:
        lathe(m, p, GROUND, profile, 8, "pumpkin")
    else:
        lathe(m, p, GROUND, profile, 8, "pumpkin", turn=carved_turn, face_tile="pumpkin_face", face_segments=3)
    box(m, p, (1, 0), r * 0.08, r * 0.08, GROUND + r * 1.0, GROUND + r * 1.3, "stem")


def tree(m, p, kind, size, rnd):
    trunk_h = 1.6 * size
    lathe(m, p, GROUND, [(0.22 * size, 0), (0.16 * size, trunk_h), (0.0, trunk_h + 0.01)], 5, "bark")
    if kind == "pine":
        for k in range(3):
            z = GROUND + trunk_h * 0.6 + k * 1.3 * size
            rr = (1.9 - 0.5 * k) * size
            lathe(m, p, z, [(rr, 0), (0.0, 2.0 * size)], 7, "pine", turn=rnd.random())
    else:
        leaves = ["leaves_orange", "leaves_red", "leaves_green"][rnd.below(3)]
        rr = 1.9 * size
        lathe(m, p, GROUND + trunk_h * 0.8,
              [(0.0, 0.0), (rr * 0.8, rr * 0.35), (rr, rr * 1.0), (rr * 0.75, rr * 1.6), (0.0, rr * 1.9)],
              8, leaves, turn=rnd.random())


def lamp(m, p, facing):
    box(m, p, (1, 0), 0.09, 0.09, GROUND, GROUND + 4.2, "metal")
    arm = (p[0] + facing[0] * 0.6, p[1] + facing[1] * 0.6)
    box(m, ((p[0] + arm[0]) / 2, (p[1] + arm[1]) / 2), facing, 0.35, 0.05, GROUND + 4.1, GROUND + 4.2, "metal")
    box(m, arm, facing, 0.25, 0.18, GROUND + 3.75, GROUND + 4.1, ("lamp_glow", "metal"), bottom=True)


def ghost(m, p, turn):
    lathe(m, p, GROUND, [(0.55, 0.0), (0.42, 0.8), (0.38, 1.3), (0.3, 1.55), (0.0, 1.7)], 8, "ghost",
          turn=turn, face_tile="ghost", face_segments=8)


def gravestone(m, p, ax):
    box(m, p, ax, 0.45, 0.12, GROUND, GROUND + 0.9, ("gravestone", "foundation"))


def hay_bale(m, p, ax):
    box(m, p, ax, 0.6, 0.35, GROUND, GROUND + 0.5, "hay")


# ---------------------------------------------------------------- ground

def clip(poly, a, b, c):
    """Keeps the part of a convex polygon with a x + b y + c >= 0."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp, fq = a * p[0] + b * p[1] + c, a * q[0] + b * q[1] + c
        if fp >= 0:
            out.append(p)
        if (fp >= 0) != (fq >= 0):
            t = fp / (fp - fq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def area(poly):
    return 0.5 * sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                     for i in range(len(poly)))


def edges(convex):
    """Half-planes (a, b, c) of a counter-clockwise convex polygon, inside >= 0."""
    out = []
    for i in range(len(convex)):
        p, q = convex[i], convex[(i + 1) % len(convex)]
        a, b = -(q[1] - p[1]), q[0] - p[0]
        out.append((a, b, -(a * p[0] + b * p[1])))
    return out


def split(poly, convex):
    """(inside, outside pieces) of a convex polygon against a convex region."""
    inside = poly
    outside = []
    for a, b, c in edges(convex):
        out_part = clip(inside, -a, -b, -c)
        if len(out_part) >= 3 and abs(area(out_part)) > 1e-6:
            outside.append(out_part)
        inside = clip(inside, a, b, c)
        if len(inside) < 3 or abs(area(inside)) < 1e-6:
            return None, [poly]
    return inside, outside


def ngon(c, r, n, turn=0.0):
    return [(c[0] + r * math.cos(turn + 2 * math.pi * k / n), c[1] + r * math.sin(turn + 2 * math.pi * k / n))
            for k in range(n)]


def rect(c, ax, hl, hd):
    ay = (-ax[1], ax[0])
    return [(c[0] + sx * hl * ax[0] + sy * hd * ay[0], c[1] + sx * hl * ax[1] + sy * hd * ay[1])
            for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]


GROUND_EXTENT = 64.0
GROUND_CELL = 4.0
# name, texture file, metres per texture repeat (0: mapped once over its region)
GROUND_KINDS = [("dropzone", "ground_dropzone.png", 0), ("asphalt", "ground_asphalt.png", 4.0),
                ("concrete", "ground_concrete.png", 3.0), ("porch", "ground_porch.png", 2.0),
                ("grass", "ground_grass.png", 5.0)]


def ground_height(x, y):
    """Flat inside the fence; gentle hills beyond it that close the view."""
    e = max(abs(x), abs(y)) - (HALF + 2.0)
    if e <= 0:
        return GROUND
    return GROUND + 0.35 * e + 0.6 * math.sin(x * 0.21) * math.sin(y * 0.17) * min(1.0, e / 6.0)


DROP_ZONE_R = 3.2
DROP_BOX_R = 3.0      # the game stands its drop box at the level's centre with this radius


def ground(regions):
    """regions: list of (kind index, convex polygon), first match wins; the
    rest is grass. Returns {(kind, region row, region col): triangles}."""
    n = int(2 * GROUND_EXTENT / GROUND_CELL)
    tris = {}
    grass = len(GROUND_KINDS) - 1
    for i in range(n):
        for j in range(n):
            x0 = -GROUND_EXTENT + j * GROUND_CELL
            y0 = -GROUND_EXTENT + i * GROUND_CELL
            cell = [(x0, y0), (x0 + GROUND_CELL, y0), (x0 + GROUND_CELL, y0 + GROUND_CELL), (x0, y0 + GROUND_CELL)]
            pieces = [cell]
            for kind, region in regions:
                rest = []
                for p in pieces:
                    inside, outside = split(p, region)
                    if inside:
                        tris.setdefault((kind, i * 3 // n, j * 3 // n), []).append(inside)
                    rest.extend(outside)
                pieces = rest
            for p in pieces:
                tris.setdefault((grass, i * 3 // n, j * 3 // n), []).append(p)
    return tris


def ground_mesh_text(kind, polys):
    _, _, repeat = GROUND_KINDS[kind]
    verts, uvs = [], []
    for poly in polys:
        for k in range(1, len(poly) - 1):
            tri = (poly[0], poly[k], poly[k + 1])
            for p in (tri[0], tri[2], tri[1]):    # model-space counter-clockwise, facing up
                verts.append(model(p[0], p[1], ground_height(p[0], p[1])))
                if repeat:
                    uvs.append((p[0] / repeat, p[1] / repeat))
                else:
                    uvs.append(((p[0] + DROP_ZONE_R) / (2 * DROP_ZONE_R), (p[1] + DROP_ZONE_R) / (2 * DROP_ZONE_R)))
    out = ["%d" % len(verts)]
    out += ["%s %s %s" % tuple(fmt(v, 2) for v in p) for p in verts]
    out.append("%d" % len(uvs))
    out += ["%s %s" % (fmt(u, 4), fmt(v, 4)) for u, v in uvs]
    return "\n".join(out) + "\n", len(verts) // 3


# ---------------------------------------------------------------- the level

def main():
    houses = make_houses()
    walls = Walls()
    regions = [(0, ngon((0, 0), DROP_ZONE_R, 32))]
    asphalt = [ngon((0, 0), 11.0, 48), rect((0, -27.0), (1, 0), 4.0, 16.5)]
    concrete = [ngon((0, 0), 13.0, 48), rect((0, -27.0), (1, 0), 6.0, 16.5)]
    porches = []

    for k, h in enumerate(houses):
        c = h.at(0, h.depth / 2)
        walls.add("houses", "house %d" % k, c, h.l, h.width / 2 + 0.1, h.depth / 2 + 0.1)
        for s in (-2.1, 2.1):
            walls.add("houses", "house %d porch post" % k, h.at(s, -2.05), h.l, 0.15, 0.15)
        porches.append(rect(h.at(0, -1.1), h.l, 2.3, 1.15))
        # front walk to the sidewalk, a driveway beside the house
        walk_len = 8.0
        concrete.append(rect(h.at(0, -2.2 - walk_len / 2), h.l, 0.7, walk_len / 2 + 0.01))
        concrete.append(rect(h.at(-h.width / 2 - 1.8, -4.0), h.l, 1.5, 4.0))
    for poly in asphalt:
        regions.append((1, poly))
    for poly in concrete:
        regions.append((2, poly))
    for poly in porches:
        regions.append((3, poly))

    # The fence round the level.
    for label, c, ax, hl, hd in (("north", (0, FENCE + 0.75), (1, 0), FENCE + 1.5, 0.75),
                                 ("south", (0, -FENCE - 0.75), (1, 0), FENCE + 1.5, 0.75),
                                 ("east", (FENCE + 0.75, 0), (0, 1), FENCE + 1.5, 0.75),
                                 ("west", (-FENCE - 0.75, 0), (0, 1), FENCE + 1.5, 0.75)):
        walls.add("edge", "fence " + label, c, ax, hl, hd)

    # ---- hot spots
    drop_box = (0.0, 0.0)
    doors = []
    door_houses = [0, 2, 3, 4, 6, 8]
    for k in door_houses:
        h = houses[k]
        spot = h.at(0, -1.0)
        facing = math.atan2(h.d[1], h.d[0]) % (2 * math.pi)
        camera = (facing + 0.6) % (2 * math.pi)
        doors.append((spot, facing, camera))
    items = []
    for k, h in enumerate(houses):
        items.append(h.at(3.0 if k % 2 else -3.2, -5.0))         # front lawn
        if k < len(RING_ANGLES):
            items.append(h.at(1.5 if k % 2 else -1.5, h.depth + 4.0))    # back yard
    for deg in (30, 110, 190, 350):                               # between houses
        a = math.radians(deg)
        items.append((25.0 * math.cos(a), 25.0 * math.sin(a)))
    items += [(0.0, -20.0), (0.0, -36.0), (-7.5, 6.5)]
    gags = []
    for deg in (70, 150):
        a = math.radians(deg)
        gags.append((25.0 * math.cos(a), 25.0 * math.sin(a)))
    gags += [(8.0, -6.5), (-6.0, 36.0), (35.0, -36.0), (-35.0, -36.0), (36.0, 12.0), (-32.0, -18.0)]
    starts = [(6.5 * math.cos(math.radians(22.5 + 45 * k)), 6.5 * math.sin(math.radians(22.5 + 45 * k)))
              for k in range(8)]

    spots = [("drop box", drop_box)] + [("door", d[0]) for d in doors] + [("item", p) for p in items] + \
        [("gag", p) for p in gags]
    for i, (kind, p) in enumerate(spots):
        for kind2, q in spots[i + 1:]:
            need = 4.5 if "drop box" in (kind, kind2) else 3.5
            assert math.hypot(p[0] - q[0], p[1] - q[1]) >= need, (kind, p, kind2, q)
        assert abs(p[0]) < FENCE - 1 and abs(p[1]) < FENCE - 1, p
    for kind, p in spots:
        if kind != "door":
            assert walls.distance(p) >= 1.5, (kind, p, walls.distance(p))
        else:
            assert walls.distance(p) >= 0.8, (kind, p, walls.distance(p))

    # ---- props (trees and lamps get wall boxes at their trunks)
    meshes = {}

    def mesh(name):
        return meshes.setdefault(name, Mesh())

    rnd = Rand(7)
    keep_clear = [p for _, p in spots] + starts

    def free_for_prop(p, radius):
        if any(math.hypot(p[0] - q[0], p[1] - q[1]) < radius + 2.2 for q in keep_clear):
            return False
        r = math.hypot(p[0], p[1])
        if r < 14.5 or (abs(p[0]) < 7.5 and p[1] < 0):
            return False
        if walls.distance(p) < radius + 1.6:
            return False
        for poly in concrete + porches:
            if split([(p[0] - 1, p[1] - 1), (p[0] + 1, p[1] - 1), (p[0] + 1, p[1] + 1), (p[0] - 1, p[1] + 1)],
                     poly)[0]:
                return False
        return True

    trees_inside = []
    tries = 0
    while len(trees_inside) < 26 and tries < 4000:
        tries += 1
        p = (rnd.uniform(-FENCE + 2.5, FENCE - 2.5), rnd.uniform(-FENCE + 2.5, FENCE - 2.5))
        if not free_for_prop(p, 0.4):
            continue
        if any(math.hypot(p[0] - q[0], p[1] - q[1]) < 5.5 for q in trees_inside):
            continue
        trees_inside.append(p)
    for k, p in enumerate(trees_inside):
        quarter = ("n" if p[1] > 0 else "s") + ("e" if p[0] > 0 else "w")
        tree(mesh("trees_" + quarter), p, "pine" if k % 4 == 3 else "leafy", rnd.uniform(0.85, 1.2), rnd)
        walls.add("props", "tree %d" % k, p, (1, 0), 0.35, 0.35)
    # Woods beyond the fence.
    outside = []
    tries = 0
    while len(outside) < 54 and tries < 6000:
        tries += 1
        p = (rnd.uniform(-GROUND_EXTENT + 4, GROUND_EXTENT - 4), rnd.uniform(-GROUND_EXTENT + 4, GROUND_EXTENT - 4))
        if max(abs(p[0]), abs(p[1])) < FENCE + 4:
            continue
        if abs(p[0]) < 7 and p[1] < 0 and p[1] > -HALF - 6:
            continue
        if any(math.hypot(p[0] - q[0], p[1] - q[1]) < 6.0 for q in outside):
            continue
        outside.append(p)
    for k, p in enumerate(outside):
        side = "n" if p[1] > FENCE else "s" if p[1] < -FENCE else "e" if p[0] > 0 else "w"
        size = rnd.uniform(1.1, 1.6)
        m = mesh("woods_" + side)
        base = ground_height(*p) - GROUND
        before = len(m.strips)
        tree(m, p, "pine" if k % 3 else "leafy", size, rnd)
        for s in m.strips[before:]:
            for idx, (q, uv) in enumerate(s):
                s[idx] = ((q[0], q[1], q[2] + base), uv)

    # Street lamps round the cul-de-sac and along the street.
    lamps = []
    for deg in (30, 70, 110, 150, 190, 350, 250, 290):
        a = math.radians(deg)
        lamps.append(((12.0 * math.cos(a), 12.0 * math.sin(a)), (-math.cos(a), -math.sin(a))))
    for y in (-22.0, -34.0):
        lamps.append(((-5.2, y), (1.0, 0.0)))
        lamps.append(((5.2, y), (-1.0, 0.0)))
    for k, (p, f) in enumerate(lamps):
        lamp(mesh("lamps"), p, f)
        walls.add("props", "lamp %d" % k, p, (1, 0), 0.2, 0.2)

    # Houses, with pumpkins on their porches and a little Halloween in the yards.
    for k, h in enumerate(houses):
        build_house(mesh("house_%d" % k), h)
        deco = mesh("decorations")
        toward_street = math.atan2(-h.d[1], -h.d[0])
        pumpkin(deco, h.at(-1.6, -0.5), 0.32, toward_street)
        pumpkin(deco, h.at(1.6, -0.55), 0.26, None if k % 2 else toward_street)
        pumpkin(deco, h.at(-2.5, -2.6), 0.22, toward_street)
        # bushes under the front windows
        for s in (-3.4, 3.4):
            lathe(deco, h.at(s, -0.7), GROUND, [(0.0, 0.0), (0.7, 0.25), (0.6, 0.8), (0.0, 1.0)], 6, "bush")
        if k % 3 == 0:
            ghost(deco, h.at(-4.5, -2.6), toward_street)
        if k % 3 == 1:
            for s in (2.4, 4.0):
                gravestone(deco, h.at(s, -3.0), h.l)
        if k % 3 == 2:
            hay_bale(deco, h.at(3.6, -3.0), h.l)
            pumpkin(deco, h.at(3.6, -3.0 + 0.0), 0.0001 + 0.3, toward_street)
    # Pumpkins round the drop zone, clear of its circle.
    for k in range(10):
        a = k * 2 * math.pi / 10 + 0.31
        p = (13.6 * math.cos(a), 13.6 * math.sin(a))
        if abs(p[0]) < 7.5 and p[1] < 0:
            continue
        pumpkin(mesh("decorations"), p, 0.3, math.atan2(-p[1], -p[0]))
    # Boundary fence: boards between posts, every 2.5 m, and a road block on the street.
    fence = mesh("fence")
    for side in range(4):
        for k in range(32):
            t0, t1 = -FENCE + k * 2.5, -FENCE + (k + 1) * 2.5
            mid = (t0 + t1) / 2
            if side == 3 and abs(mid) < 6:
                continue
            c = [(mid, FENCE + 0.3), (FENCE + 0.3, mid), (mid, -FENCE - 0.3), (-FENCE - 0.3, mid)][side]
            ax = (1, 0) if side in (0, 2) else (0, 1)
            box(fence, c, ax, 1.25, 0.05, GROUND + 0.15, GROUND + 1.35, ("fence", "fence"))
            post = [(t0, FENCE + 0.3), (FENCE + 0.3, t0), (t0, -FENCE - 0.3), (-FENCE - 0.3, t0)][side]
            box(fence, post, ax, 0.09, 0.09, GROUND, GROUND + 1.5, ("trim", "trim"))
    for x in (-4.0, 0.0, 4.0):
        box(fence, (x, -FENCE - 0.3), (1, 0), 1.6, 0.08, GROUND + 0.6, GROUND + 1.0, ("barricade", "trim"))
        for dx in (-1.3, 1.3):
            box(fence, (x + dx, -FENCE - 0.3), (1, 0), 0.06, 0.25, GROUND, GROUND + 0.6, ("trim", "trim"))
    box(fence, (-6.0, -FENCE - 0.3), (1, 0), 0.09, 0.09, GROUND, GROUND + 1.5, ("trim", "trim"))
    box(fence, (6.0, -FENCE - 0.3), (1, 0), 0.09, 0.09, GROUND, GROUND + 1.5, ("trim", "trim"))

    # ---- waypoints: hand-placed rings and lanes, linked where the way is clear
    cand = []
    for k in range(12):
        a = math.radians(15 + 30 * k)
        cand.append((9.0 * math.cos(a), 9.0 * math.sin(a)))
        cand.append((16.0 * math.cos(a), 16.0 * math.sin(a)))
    for deg in (350, 30, 70, 110, 150, 190):
        a = math.radians(deg)
        cand.append((25.0 * math.cos(a), 25.0 * math.sin(a)))
    for deg in range(-40, 221, 10):       # back yards
        a = math.radians(deg)
        cand.append((33.5 * math.cos(a), 33.5 * math.sin(a)))
    for y in (-16.0, -24.0, -32.0, -37.0):
        cand.append((0.0, y))
    for x in (-8.0, 8.0):
        for y in (-20.0, -37.0):
            cand.append((x, y))
    for x in (-28.0, -22.0, 22.0, 28.0):
        for y in (-20.0, -28.0, -36.0):
            cand.append((x, y))
    for x in (-14.0, 14.0):
        cand.append((x, -37.0))
    cand += [(-30.0, 32.0), (30.0, 32.0), (0.0, 36.5)]
    nodes = []
    for p in cand:
        if abs(p[0]) > FENCE - 2 or abs(p[1]) > FENCE - 2:
            continue
        if walls.distance(p) < CLEAR_NODE:
            continue
        if any(math.hypot(p[0] - q[0], p[1] - q[1]) < 3.0 for q in nodes):
            continue
        nodes.append(p)
    links = set()
    for i, p in enumerate(nodes):
        near = sorted(range(len(nodes)), key=lambda j: math.hypot(p[0] - nodes[j][0], p[1] - nodes[j][1]))
        made = 0
        for j in near[1:]:
            q = nodes[j]
            d = math.hypot(p[0] - q[0], p[1] - q[1])
            if d > 13.0 or made >= 5:
                break
            if walls.segment_clear(p, q, CLEAR_LINK):
                links.add((min(i, j), max(i, j)))
                made += 1
    # connectivity
    seen, todo = {0}, [0]
    while todo:
        i = todo.pop()
        for a, b in links:
            for x, y in ((a, b), (b, a)):
                if x == i and y not in seen:
                    seen.add(y)
                    todo.append(y)
    for i in sorted(set(range(len(nodes))) - seen):
        print("unlinked", i, nodes[i], walls.distance(nodes[i]))
    assert len(seen) == len(nodes), "waypoints not connected: %s" % sorted(set(range(len(nodes))) - seen)
    for _, p in spots:
        assert min(math.hypot(p[0] - q[0], p[1] - q[1]) for q in nodes) <= 20.0, p

    # ---- write everything
    write = lambda path, text: open(out_path(*path.split("/")), "w").write(text)
    art = level_art
    art.atlas().save(out_path(LEVEL_DIR, "atlas.png"), 3)
    art.sky().save(out_path(LEVEL_DIR, "sky.png"), 3)
    art.height_map(64, HEIGHT_BYTE).save(out_path(LEVEL_DIR, "heightmap.png"), 1)
    art.grass().save(out_path(LEVEL_DIR, "ground_grass.png"), 3)
    art.asphalt().save(out_path(LEVEL_DIR, "ground_asphalt.png"), 3)
    art.concrete().save(out_path(LEVEL_DIR, "ground_concrete.png"), 3)
    art.porch_boards().save(out_path(LEVEL_DIR, "ground_porch.png"), 3)
    art.drop_zone().save(out_path(LEVEL_DIR, "ground_dropzone.png"), 3)

    ground_tris = ground(regions)
    ground_dir = out_path(LEVEL_DIR, "ground", "x")
    for old in os.listdir(os.path.dirname(ground_dir)):
        os.remove(os.path.join(os.path.dirname(ground_dir), old))
    ground_entries = []
    triangles = 0
    for key in sorted(ground_tris):
        kind, row, col = key
        text, n = ground_mesh_text(kind, ground_tris[key])
        triangles += n
        name = rel("ground", "%s_%d_%d.mesh" % (GROUND_KINDS[kind][0], row, col))
        write(name, text)
        ground_entries.append((kind, name))
    assert len(ground_entries) <= 64
    ground_triangles = triangles

    mesh_dir = out_path(LEVEL_DIR, "meshes", "x")
    for old in os.listdir(os.path.dirname(mesh_dir)):
        os.remove(os.path.join(os.path.dirname(mesh_dir), old))
    mesh_entries = []
    for k, name in enumerate(sorted(meshes)):
        path = rel("meshes", name + ".mesh")
        write(path, meshes[name].text())
        triangles += meshes[name].triangles()
        mesh_entries.append((k, path))
    assert triangles <= 30000, triangles

    for group in sorted(walls.files):
        write(rel("walls_%s.txt" % group), walls.text(group))
    write(rel("item_spots.txt"), "Item-station spots of the suburb level, in inches.\n" + "".join(
        "Spot %d Position: %s %s %s end\n" % ((k,) + tuple(fmt(v, 3) for v in model(p[0], p[1], GROUND)))
        for k, p in enumerate(items)))
    write(rel("ai_nodes.txt"), "Waypoints of the suburb level, in inches.\n" + "".join(
        "Node %d Position: %s %s %s end\n" % ((k,) + tuple(fmt(v, 3) for v in model(p[0], p[1], GROUND)))
        for k, p in enumerate(nodes)))
    lines = ["waypoints %d" % len(nodes)] + ["%d %s %s" % (k, fmt(p[0], 3), fmt(p[1], 3)) for k, p in enumerate(nodes)]
    lines += ["links %d" % len(links)] + ["%d %d" % l for l in sorted(links)]
    write(rel("waypoint_links.txt"), "\n".join(lines) + "\n")

    scn = ["Porchlark level: the suburb, Halloween night. Written by tools/make_level.py.",
           "<Dimensions> %s %s" % (fmt(2 * HALF), fmt(2 * HALF)),
           "<Height_Map> " + rel("heightmap.png"),
           "<World_Info>",
           "<Skybox>",
           rel("sky.png"),
           "<Ground_Textures>",
           "Textures: %d" % len(GROUND_KINDS)]
    scn += ["%d %s" % (k, rel(g[1])) for k, g in enumerate(GROUND_KINDS)]
    scn += ["<Ground_Meshes>", "Meshes: %d" % len(ground_entries)]
    scn += ["%d %s" % e for e in ground_entries]
    scn += ["<Object_Textures>", "0 0 " + rel("atlas.png"), "<Object_Meshes>"]
    scn += ["%d 1 %s" % e for e in mesh_entries]
    scn += ["<Level_Objects>"] + ["0 %d 0 0" % k for k, _ in mesh_entries]
    scn += ["<Normal_Hotspots>", rel("item_spots.txt")]
    scn += ["<Tot_Hotspots>"] + ["%s %s %s %s" % (fmt(p[0], 3), fmt(p[1], 3), fmt(f, 4), fmt(c, 4))
                                 for p, f, c in doors]
    scn += ["<Start_Locations>"] + ["%s %s" % (fmt(p[0], 3), fmt(p[1], 3)) for p in starts]
    scn += ["<Gag_Hotspots>"] + ["%s %s" % (fmt(p[0], 3), fmt(p[1], 3)) for p in gags]
    scn += ["<AI_Nodes>", rel("ai_nodes.txt")]
    scn += ["<Bounding_Boxes>"] + [rel("walls_%s.txt" % g) for g in sorted(walls.files)]
    write(rel("suburbs.scn"), "\n".join(scn) + "\n")

    ground_seen = [("porch", p) for p in porches] + [("concrete", p) for p in concrete] + \
        [("asphalt", p) for p in asphalt]
    house_boxes = [Walls.corners(b) for b in walls.files["houses"] if "porch" not in b[0]]
    assert len(house_boxes) == len(houses)
    tree_boxes = [Walls.corners(b) for b in walls.files["props"] if b[0].startswith("tree")]
    picture = level_minimap.draw(2 * HALF, 2 * HALF, FENCE, ground_seen, house_boxes, tree_boxes,
                                 drop_box, DROP_BOX_R)
    gui_raster.save(picture, out_path("resources", "gui", "minimap.png"))
    print("ground meshes %d, objects %d, triangles %d (ground %d), waypoints %d, links %d, walls %d"
          % (len(ground_entries), len(mesh_entries), triangles, ground_triangles, len(nodes), len(links),
             len(walls.all())))


if __name__ == "__main__":
    main()
