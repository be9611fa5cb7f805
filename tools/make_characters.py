#!/usr/bin/env python3
"""Writes the four trick-or-treaters under resources/characters/<c>/:

  <c>.animesh, <c>_lod.animesh   skinned meshes (one bone per position)
  anims/<name>.anim              the 11 animations, shared by both models
  <c>_texture1..3.png            three outfits

The animations come in the game's animation order: stand, run, run loaded,
run heavy, search, handle items, throw gag, hit by gag, knock on door,
bored, out of breath. Models are in inches with z up, facing -y, feet at
z = 0; the greaser is drawn at the game's larger scale for him (0.035 a unit
instead of 0.0254), so his file holds smaller numbers.

Bone frames are written as the renderer reads them: translation, then the
quaternion q0, q1 q2 q3 whose row_major matrix is the bone's rotation (the
conjugate of the usual (x, y, z, w) quaternion of that rotation)."""
import math
import os

from pnglib import Canvas, fmt, mix, out_path, value_noise

ANIMATIONS = ["stand", "run", "run_loaded", "run_heavy", "search", "handle_items", "throw_gag",
              "hit_by_gag", "knock_door", "bored", "out_of_breath"]
FRAMES = {"stand": 30, "run": 16, "run_loaded": 18, "run_heavy": 22, "search": 24, "handle_items": 24,
          "throw_gag": 18, "hit_by_gag": 20, "knock_door": 30, "bored": 48, "out_of_breath": 24}
LOOPS = {"stand", "run", "run_loaded", "run_heavy", "search", "out_of_breath"}

PARENT = [None, 0, 1, 1, 3, 1, 5, 0, 7, 0, 9]
PELVIS, CHEST, HEAD, L_ARM, L_FORE, R_ARM, R_FORE, L_THIGH, L_SHIN, R_THIGH, R_SHIN = range(11)

CELL = 32   # texture cells of 32 px in a 128 x 128 picture


# ------------------------------------------------------------ rotations

def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def qaxis(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def qeuler(pitch=0.0, roll=0.0, yaw=0.0):
    """Rotation about z (yaw) after y (roll) after x (pitch), in degrees."""
    return qmul(qaxis((0, 0, 1), yaw), qmul(qaxis((0, 1, 0), roll), qaxis((1, 0, 0), pitch)))


def qrotate(q, v):
    x, y, z, w = q
    m = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    return tuple(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] for i in range(3))


# ------------------------------------------------------------ characters

class Look:
    """What sets a character apart: proportions, outfit colours, extras."""

    def __init__(self, name, height, width, palettes, extras, file_scale=1.0, stance=0.0, swagger=1.0):
        self.name, self.height, self.width = name, height, width
        self.palettes, self.extras = palettes, extras
        self.file_scale, self.stance, self.swagger = file_scale, stance, swagger


SKIN = (236, 188, 150)
LOOKS = [
    Look("tomboy", 54.0, 1.0, [
        {"shirt": (214, 52, 44), "pants": (60, 90, 170), "hat": (40, 70, 160), "hair": (150, 86, 40),
         "shoes": (240, 240, 240), "accent": (250, 250, 250)},
        {"shirt": (46, 150, 70), "pants": (90, 70, 50), "hat": (230, 190, 40), "hair": (150, 86, 40),
         "shoes": (200, 60, 60), "accent": (250, 240, 200)},
        {"shirt": (240, 140, 30), "pants": (40, 40, 60), "hat": (20, 20, 20), "hair": (90, 50, 30),
         "shoes": (250, 250, 250), "accent": (30, 30, 30)}],
        ["cap", "ponytail"], stance=0.3),
    Look("greaser", 60.0, 1.0, [
        {"shirt": (30, 30, 34), "pants": (50, 80, 150), "hat": (30, 30, 34), "hair": (24, 20, 18),
         "shoes": (20, 20, 20), "accent": (245, 245, 245)},
        {"shirt": (120, 20, 30), "pants": (40, 40, 48), "hat": (120, 20, 30), "hair": (24, 20, 18),
         "shoes": (20, 20, 20), "accent": (245, 245, 245)},
        {"shirt": (80, 60, 40), "pants": (50, 80, 150), "hat": (80, 60, 40), "hair": (200, 170, 90),
         "shoes": (40, 30, 20), "accent": (240, 220, 80)}],
        ["pompadour", "collar"], file_scale=0.0254 / 0.035, swagger=0.8),
    Look("cowboy", 55.0, 1.15, [
        {"shirt": (200, 60, 50), "pants": (70, 90, 140), "hat": (140, 96, 56), "hair": (120, 70, 30),
         "shoes": (100, 60, 30), "accent": (120, 80, 46)},
        {"shirt": (230, 220, 190), "pants": (60, 50, 40), "hat": (40, 36, 34), "hair": (60, 40, 20),
         "shoes": (40, 30, 20), "accent": (40, 36, 34)},
        {"shirt": (70, 120, 180), "pants": (110, 90, 70), "hat": (220, 200, 160), "hair": (200, 150, 70),
         "shoes": (130, 80, 40), "accent": (160, 40, 40)}],
        ["cowboy_hat", "bandana"], stance=1.2, swagger=0.9),
    Look("schoolgirl", 52.0, 0.95, [
        {"shirt": (245, 245, 250), "pants": (40, 50, 110), "hat": (210, 40, 60), "hair": (40, 26, 20),
         "shoes": (60, 40, 30), "accent": (210, 40, 60)},
        {"shirt": (245, 245, 250), "pants": (40, 110, 70), "hat": (250, 200, 60), "hair": (220, 170, 80),
         "shoes": (40, 30, 30), "accent": (250, 200, 60)},
        {"shirt": (250, 220, 230), "pants": (110, 40, 60), "hat": (60, 60, 160), "hair": (200, 80, 40),
         "shoes": (30, 30, 30), "accent": (60, 60, 160)}],
        ["pigtails", "skirt", "bow"], swagger=1.1),
]

CELLS = {"skin": (0, 0), "face": (1, 0), "hair": (2, 0), "hat": (3, 0), "shirt": (0, 1), "shirt_dark": (1, 1),
         "pants": (2, 1), "shoes": (3, 1), "accent": (0, 2), "socks": (1, 2), "belt": (2, 2), "eyes": (3, 2)}


def cell_uv(cell, u, v):
    col, row = CELLS[cell]
    inset = 1.5 / CELL
    u = inset + (1 - 2 * inset) * u
    v = inset + (1 - 2 * inset) * v
    return ((col + u) / 4.0, 1.0 - (row + 1.0 - v) / 4.0)


def joints(look):
    """Rest-pose joint positions (inches, before the file scale)."""
    k = look.height / 54.0
    w = look.width
    s = look.stance
    return [(0, 0, 25 * k), (0, 0, 31 * k), (0, 0, 42.5 * k),
             (7.0 * w * k, 0, 40.5 * k), (7.6 * w * k, 0, 32 * k),
             (-7.0 * w * k, 0, 40.5 * k), (-7.6 * w * k, 0, 32 * k),
             ((3.0 + s) * w * k, 0, 25 * k), ((3.0 + s * 1.3) * w * k, 0, 13 * k),
             (-(3.0 + s) * w * k, 0, 25 * k), (-(3.0 + s * 1.3) * w * k, 0, 13 * k)]


class Skin:
    def __init__(self):
        self.positions = []      # (x, y, z, bone)
        self.index = {}
        self.uvs = []
        self.uv_index = {}
        self.strips = []         # lists of (position index, uv index)

    def pos(self, p, bone):
        key = (round(p[0], 3), round(p[1], 3), round(p[2], 3), bone)
        if key not in self.index:
            self.index[key] = len(self.positions)
            self.positions.append(key)
        return self.index[key]

    def uv(self, t):
        key = (round(t[0], 5), round(t[1], 5))
        if key not in self.uv_index:
            self.uv_index[key] = len(self.uvs)
            self.uvs.append(key)
        return self.uv_index[key]

    def quad(self, bone, pts, cell, normal):
        """pts: bottom-left, bottom-right, top-right, top-left seen from outside."""
        a, b, c, d = pts
        e1 = [b[i] - a[i] for i in range(3)]
        e2 = [d[i] - a[i] for i in range(3)]
        n = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        uvs = [cell_uv(cell, 0, 0), cell_uv(cell, 1, 0), cell_uv(cell, 1, 1), cell_uv(cell, 0, 1)]
        if n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2] < 0:
            a, b, c, d = b, a, d, c
            uvs = [uvs[1], uvs[0], uvs[3], uvs[2]]
        order = [(a, uvs[0]), (b, uvs[1]), (d, uvs[3]), (c, uvs[2])]
        self.strips.append([(self.pos(p, bone), self.uv(t)) for p, t in order])

    def triangles(self):
        return sum(len(s) - 2 for s in self.strips)


def box(skin, bone, lo, hi, cells, taper=1.0):
    """An axis-aligned box lo..hi; cells: a name or a dict of face -> name
    (front is -y). taper narrows the top in x and y."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    tx0, tx1 = cx + (x0 - cx) * taper, cx + (x1 - cx) * taper
    ty0, ty1 = cy + (y0 - cy) * taper, cy + (y1 - cy) * taper
    get = (lambda f: cells) if isinstance(cells, str) else (lambda f: cells.get(f, cells["side"]))
    skin.quad(bone, [(x0, y0, z0), (x1, y0, z0), (tx1, ty0, z1), (tx0, ty0, z1)], get("front"), (0, -1, 0))
    skin.quad(bone, [(x1, y1, z0), (x0, y1, z0), (tx0, ty1, z1), (tx1, ty1, z1)], get("back"), (0, 1, 0))
    skin.quad(bone, [(x1, y0, z0), (x1, y1, z0), (tx1, ty1, z1), (tx1, ty0, z1)], get("side"), (1, 0, 0))
    skin.quad(bone, [(x0, y1, z0), (x0, y0, z0), (tx0, ty0, z1), (tx0, ty1, z1)], get("side"), (-1, 0, 0))
    skin.quad(bone, [(tx0, ty0, z1), (tx1, ty0, z1), (tx1, ty1, z1), (tx0, ty1, z1)], get("top"), (0, 0, 1))
    skin.quad(bone, [(x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (x0, y0, z0)], get("bottom"), (0, 0, -1))


def disc_brim(skin, bone, c, r_in, r_out, z, cell, sides):
    for j in range(sides):
        a0, a1 = 2 * math.pi * j / sides, 2 * math.pi * (j + 1) / sides
        p = [(c[0] + r_in * math.cos(a0), c[1] + r_in * math.sin(a0), z),
             (c[0] + r_out * math.cos(a0), c[1] + r_out * math.sin(a0), z),
             (c[0] + r_out * math.cos(a1), c[1] + r_out * math.sin(a1), z),
             (c[0] + r_in * math.cos(a1), c[1] + r_in * math.sin(a1), z)]
        skin.quad(bone, p, cell, (0, 0, 1))
        skin.quad(bone, [p[3], p[2], p[1], p[0]], cell, (0, 0, -1))


def cone(skin, bone, c, z0, z1, r0, r1, cell, sides):
    for j in range(sides):
        a0, a1 = 2 * math.pi * j / sides, 2 * math.pi * (j + 1) / sides
        mid = (a0 + a1) / 2
        p = [(c[0] + r0 * math.cos(a0), c[1] + r0 * math.sin(a0), z0),
             (c[0] + r0 * math.cos(a1), c[1] + r0 * math.sin(a1), z0),
             (c[0] + r1 * math.cos(a1), c[1] + r1 * math.sin(a1), z1),
             (c[0] + r1 * math.cos(a0), c[1] + r1 * math.sin(a0), z1)]
        skin.quad(bone, p, cell, (math.cos(mid), math.sin(mid), 0))


def build(look, lod):
    k = look.height / 54.0
    w = look.width * k
    J = joints(look)
    s = Skin()
    hip, waist, neck = J[PELVIS][2], J[CHEST][2], J[HEAD][2]
    skirt = "skirt" in look.extras
    # hips and belly
    box(s, PELVIS, (-5.2 * w, -3.2 * k, hip - 2.5 * k), (5.2 * w, 3.2 * k, waist), {"side": "pants", "top": "belt"})
    # torso, a little wider at the shoulders
    box(s, CHEST, (-5.6 * w, -3.4 * k, waist), (5.6 * w, 3.4 * k, neck - 1.6 * k),
        {"side": "shirt", "back": "shirt_dark", "top": "shirt"}, taper=1.05)
    box(s, HEAD, (-1.3 * k, -1.3 * k, neck - 1.8 * k), (1.3 * k, 1.3 * k, neck + 0.6 * k), "skin")
    # head: big and round-ish (two stacked boxes for the full model)
    hz0, hz1 = neck + 0.4 * k, neck + 10.5 * k
    box(s, HEAD, (-4.3 * k, -4.0 * k, hz0), (4.3 * k, 4.2 * k, hz1),
        {"side": "skin", "front": "face", "back": "hair", "top": "hair"}, taper=0.92)
    if not lod:
        box(s, HEAD, (-4.5 * k, -1.0 * k, hz0 + 3.5 * k), (4.5 * k, 4.4 * k, hz1 + 0.2 * k), "hair", taper=0.9)
        box(s, HEAD, (-0.7 * k, -4.9 * k, hz0 + 3.0 * k), (0.7 * k, -3.9 * k, hz0 + 4.6 * k), "skin")   # nose
    # arms
    for bone, fore, side in ((L_ARM, L_FORE, 1), (R_ARM, R_FORE, -1)):
        sx = J[bone][0]
        box(s, bone, (sx - 1.7 * k, -1.7 * k, J[fore][2]), (sx + 1.7 * k, 1.7 * k, J[bone][2] + 1.6 * k),
            {"side": "shirt", "top": "shirt"})
        fx = J[fore][0]
        sleeve = "skin" if look.name in ("tomboy", "schoolgirl") else "shirt"
        box(s, fore, (fx - 1.4 * k, -1.4 * k, J[fore][2] - 7.0 * k), (fx + 1.4 * k, 1.4 * k, J[fore][2]), sleeve)
        box(s, fore, (fx - 1.5 * k, -1.6 * k, J[fore][2] - 10.0 * k), (fx + 1.5 * k, 1.6 * k, J[fore][2] - 7.0 * k),
            "skin")
    # legs
    for bone, shin in ((L_THIGH, L_SHIN), (R_THIGH, R_SHIN)):
        tx, sx = J[bone][0], J[shin][0]
        thigh_cell = "skin" if skirt else "pants"
        box(s, bone, (tx - 2.2 * k, -2.2 * k, J[shin][2]), (tx + 2.2 * k, 2.2 * k, J[bone][2]), thigh_cell)
        shin_cell = "socks" if skirt else "pants"
        box(s, shin, (sx - 2.0 * k, -2.0 * k, 2.2 * k), (sx + 2.0 * k, 2.0 * k, J[shin][2]), shin_cell)
        box(s, shin, (sx - 2.2 * k, -5.0 * k, 0.0), (sx + 2.2 * k, 2.4 * k, 2.2 * k), "shoes")
    top = hz1
    ex = look.extras
    if "cap" in ex:
        box(s, HEAD, (-4.6 * k, -4.3 * k, top - 2.0 * k), (4.6 * k, 4.5 * k, top + 1.2 * k), "hat", taper=0.85)
        box(s, HEAD, (-3.8 * k, -8.5 * k, top - 1.9 * k), (3.8 * k, -4.2 * k, top - 1.3 * k), "hat")  # brim
    if "ponytail" in ex:
        box(s, HEAD, (-1.2 * k, 4.0 * k, top - 8.0 * k), (1.2 * k, 6.4 * k, top - 2.5 * k), "hair", taper=0.7)
    if "pompadour" in ex:
        box(s, HEAD, (-3.8 * k, -5.6 * k, top - 1.0 * k), (3.8 * k, 2.0 * k, top + 3.2 * k), "hair", taper=0.8)
        if not lod:
            box(s, HEAD, (-3.0 * k, -6.8 * k, top + 0.6 * k), (3.0 * k, -4.5 * k, top + 3.6 * k), "hair")
    if "collar" in ex:
        for side in (-1, 1):
            box(s, CHEST, (side * 2.0 * w - 2.0 * w, -3.8 * k, neck - 2.2 * k),
                (side * 2.0 * w + 2.0 * w, 3.0 * k, neck + 0.8 * k), "shirt", taper=0.8)
        box(s, CHEST, (-1.8 * w, -3.6 * k, waist + 2 * k), (1.8 * w, -3.2 * k, neck - 1.8 * k), "accent")  # T-shirt
    if "cowboy_hat" in ex:
        sides = 10 if not lod else 6
        disc_brim(s, HEAD, (0, 0), 4.6 * k, 9.5 * k, top - 0.6 * k, "hat", sides)
        box(s, HEAD, (-4.4 * k, -4.2 * k, top - 0.8 * k), (4.4 * k, 4.4 * k, top + 4.0 * k), "hat", taper=0.85)
    if "bandana" in ex:
        box(s, CHEST, (-3.5 * w, -4.0 * k, neck - 5.0 * k), (3.5 * w, -3.4 * k, neck - 1.6 * k), "accent", taper=0.3)
    if "pigtails" in ex:
        for side in (-1, 1):
            box(s, HEAD, (side * 5.6 * k - 1.3 * k, -0.5 * k, top - 9.5 * k),
                (side * 5.6 * k + 1.3 * k, 2.2 * k, top - 3.0 * k), "hair", taper=0.6)
    if "skirt" in ex:
        cone(s, PELVIS, (0, 0), hip - 8.0 * k, waist, 8.2 * w, 5.6 * w, "pants", 10 if not lod else 6)
    if "bow" in ex:
        box(s, CHEST, (-2.2 * w, -4.0 * k, neck - 4.0 * k), (2.2 * w, -3.3 * k, neck - 2.0 * k), "accent")
        if not lod:
            box(s, HEAD, (-2.5 * k, 2.0 * k, top - 0.5 * k), (2.5 * k, 3.5 * k, top + 1.6 * k), "hat")
    if not lod:
        # belt buckle, hands' thumbs, a pocket: small things that read up close
        box(s, PELVIS, (-1.2 * w, -3.6 * k, waist - 1.6 * k), (1.2 * w, -3.1 * k, waist - 0.2 * k), "accent")
        for bone in (L_THIGH, R_THIGH):
            tx = J[bone][0]
            box(s, bone, (tx - 1.4 * k, -2.6 * k, J[bone][2] - 6 * k), (tx + 1.4 * k, -2.1 * k, J[bone][2] - 3 * k),
                "skin" if skirt else "belt")
    return s, J


# ------------------------------------------------------------ animation

def pose(name, t, look):
    """Local rotations (pitch, roll, yaw) per bone and a root offset for the
    phase t in [0, 1). Hanging limbs swing forward with negative pitch;
    the torso leans forward with positive pitch."""
    P = {b: [0.0, 0.0, 0.0] for b in range(11)}
    root = [0.0, 0.0, 0.0]
    sw = look.swagger
    two = 2 * math.pi
    sin, cos = math.sin, math.cos
    once = sin(math.pi * t)    # 0 at both ends of a one-shot animation
    P[L_ARM][1] = -6
    P[R_ARM][1] = 6
    if name == "stand":
        P[CHEST][0] = 2 * sin(two * t)
        P[HEAD][2] = 6 * sin(two * t)
        P[L_ARM][0] = 3 * sin(two * t)
        P[R_ARM][0] = -3 * sin(two * t)
        P[L_FORE][0] = P[R_FORE][0] = -10
    elif name in ("run", "run_loaded", "run_heavy"):
        amp = {"run": 38, "run_loaded": 28, "run_heavy": 18}[name]
        ph = two * t
        P[L_THIGH][0] = -amp * sin(ph)
        P[R_THIGH][0] = amp * sin(ph)
        P[L_SHIN][0] = 35 * max(0.0, sin(ph + 1.6)) + 10
        P[R_SHIN][0] = 35 * max(0.0, sin(ph + 1.6 + math.pi)) + 10
        root[2] = -abs(sin(ph)) * 1.4 + 1.0
        P[PELVIS][2] = 6 * sin(ph) * sw
        if name == "run":
            P[CHEST][0] = 12
            P[L_ARM][0] = amp * 1.1 * sin(ph) * sw
            P[R_ARM][0] = -amp * 1.1 * sin(ph) * sw
            P[L_FORE][0] = P[R_FORE][0] = -70
        elif name == "run_loaded":
            P[CHEST][0] = 4
            P[L_ARM][0] = P[R_ARM][0] = -45 + 5 * sin(2 * ph)
            P[L_FORE][0] = P[R_FORE][0] = -55
            P[L_ARM][1], P[R_ARM][1] = 10, -10
        else:
            P[CHEST][0] = 18
            P[PELVIS][1] = 7 * sin(ph)
            P[L_ARM][0] = P[R_ARM][0] = -25
            P[L_FORE][0] = P[R_FORE][0] = -60 + 10 * sin(2 * ph)
            P[HEAD][0] = -10
    elif name == "search":
        ph = two * t
        P[CHEST][0] = 38
        P[HEAD][0] = 10
        P[PELVIS][0] = 8
        P[L_THIGH][0] = P[R_THIGH][0] = -20
        P[L_SHIN][0] = P[R_SHIN][0] = 20
        P[L_ARM][0] = -50 - 25 * sin(ph)
        P[R_ARM][0] = -50 + 25 * sin(ph)
        P[L_FORE][0] = P[R_FORE][0] = -20
        P[CHEST][2] = 8 * sin(ph)
    elif name == "handle_items":
        lift = sin(math.pi * t * 2) ** 2
        P[CHEST][0] = 15 * once
        P[L_ARM][0] = P[R_ARM][0] = -70 * once - 20 * lift * once
        P[L_FORE][0] = P[R_FORE][0] = -40 * once
        P[L_ARM][1], P[R_ARM][1] = 12 * once, -12 * once
    elif name == "throw_gag":
        wind = sin(math.pi * min(1.0, t / 0.55))
        fling = max(0.0, sin(math.pi * max(0.0, (t - 0.45) / 0.55)))
        P[R_ARM][0] = 110 * wind - 160 * fling
        P[R_FORE][0] = -60 * wind
        P[CHEST][2] = -25 * wind + 20 * fling
        P[CHEST][0] = -8 * wind + 18 * fling
        P[L_ARM][0] = -40 * wind
        P[L_THIGH][0] = -20 * once
        P[R_THIGH][0] = 15 * once
    elif name == "hit_by_gag":
        jolt = sin(math.pi * min(1.0, t / 0.4))
        P[CHEST][0] = -28 * once
        P[HEAD][1] = 20 * sin(two * 3 * t) * once
        P[L_ARM][0] = P[R_ARM][0] = -120 * jolt
        P[L_ARM][1], P[R_ARM][1] = -30 * jolt, 30 * jolt
        P[L_FORE][0] = P[R_FORE][0] = -50 * jolt
        root[1] = 6 * once
        root[2] = 2 * jolt
    elif name == "knock_door":
        raise_ = min(1.0, t / 0.2) if t < 0.8 else max(0.0, (1.0 - t) / 0.2)
        knocks = max(0.0, sin(two * 3 * (t - 0.2) / 0.6)) if 0.2 <= t <= 0.8 else 0.0
        P[R_ARM][0] = -80 * raise_
        P[R_FORE][0] = (-70 + 35 * knocks) * raise_
        P[CHEST][0] = 6 * raise_
        P[HEAD][0] = -5 * raise_
    elif name == "bored":
        look_around = sin(two * t)
        stretch = max(0.0, sin(math.pi * (t - 0.55) / 0.45)) if t > 0.55 else 0.0
        P[HEAD][2] = 35 * look_around * (1 - stretch)
        P[HEAD][0] = -10 * stretch
        P[L_ARM][0] = P[R_ARM][0] = -165 * stretch
        P[L_FORE][0] = P[R_FORE][0] = -20 * stretch
        P[CHEST][0] = -8 * stretch
        P[R_SHIN][0] = 20 * max(0.0, sin(two * 4 * t)) * (1 - stretch)
        P[R_THIGH][0] = -8 * max(0.0, sin(two * 4 * t)) * (1 - stretch)
    elif name == "out_of_breath":
        pant = sin(two * 2 * t)
        P[CHEST][0] = 40 + 5 * pant
        P[HEAD][0] = -20
        P[PELVIS][0] = 10
        P[L_THIGH][0] = P[R_THIGH][0] = -30
        P[L_SHIN][0] = P[R_SHIN][0] = 35
        P[L_ARM][0] = P[R_ARM][0] = -35
        P[L_FORE][0] = P[R_FORE][0] = -15
        root[2] = -3.5 + 0.4 * pant
    return P, root


def frames_for(name, look, J):
    n = FRAMES[name]
    out = []
    for f in range(n):
        t = f / float(n) if name in LOOPS else f / float(n - 1)
        P, root = pose(name, t, look)
        g_rot, g_pos = [None] * 11, [None] * 11
        for b in range(11):
            local = qeuler(*P[b])
            par = PARENT[b]
            if par is None:
                g_rot[b] = local
                g_pos[b] = tuple(J[b][i] + root[i] for i in range(3))
            else:
                g_rot[b] = qmul(g_rot[par], local)
                rel = tuple(J[b][i] - J[par][i] for i in range(3))
                d = qrotate(g_rot[par], rel)
                g_pos[b] = tuple(g_pos[par][i] + d[i] for i in range(3))
        out.append((g_pos, g_rot))
    return out


def anim_text(name, look, J):
    frames = frames_for(name, look, J)
    sc = look.file_scale
    lines = ["MOTIONS", "Rate: 30 Bones: 11",
             "Frames: %d Loop: %d Start: 0 End: %d Name: %s" % (len(frames), name in LOOPS, len(frames) - 1, name)]
    for b in range(11):
        lines.append("Track: %d Frames: %d (translation) (orientation)" % (b, len(frames)))
        for pos, rot in frames:
            x, y, z, w = rot[b]
            lines.append("%s %s %s %s, %s %s %s" % (fmt(pos[b][0] * sc, 3), fmt(pos[b][1] * sc, 3),
                                                     fmt(pos[b][2] * sc, 3), fmt(-x, 5), fmt(-y, 5),
                                                     fmt(-z, 5), fmt(w, 5)))
    return "\n".join(lines) + "\n"


def animesh_text(skin, J, anim_paths, look):
    sc = look.file_scale
    n = len(skin.positions)
    corners = [c for strip in skin.strips for c in strip]
    out = ["MAX", "1", "%d" % n, "Parity", "one bone a position", "Offset"]
    out += ["%s %s %s" % tuple(fmt((p[i] - J[p[3]][i]) * sc, 3) for i in range(3)) for p in skin.positions]
    out.append("Bones")
    out += ["%d" % p[3] for p in skin.positions]
    # The face list of the block is not used by the animated mesh; one face
    # keeps the block well formed.
    out += ["CONSOLIDATION", "Faces: 1", "SubMeshes: 1", "# part 0 #", "0 1 2"]
    out += ["GEOMETRY", "Positions: %d" % n, "Corners: %d" % len(corners), "UVs: %d" % len(skin.uvs),
            "PositionIndex:"]
    out += [" ".join("%d" % c[0] for c in corners[i:i + 16]) for i in range(0, len(corners), 16)]
    out.append("Positions:")
    out += ["%s %s %s" % tuple(fmt(p[i] * sc, 3) for i in range(3)) for p in skin.positions]
    out.append("UVIndex:")
    out += [" ".join("%d" % c[1] for c in corners[i:i + 16]) for i in range(0, len(corners), 16)]
    out.append("UVs:")
    out += ["%s %s" % (fmt(u, 5), fmt(v, 5)) for u, v in skin.uvs]
    out.append("Normals:")
    out += ["0 0 1"] * len(corners)
    out.append("Strips: %d" % len(skin.strips))
    k = 0
    for strip in skin.strips:
        out.append("%d %s" % (len(strip), " ".join("%d" % (k + i) for i in range(len(strip)))))
        k += len(strip)
    out += ["ANIMATIONS", "Count: %d" % len(anim_paths)] + anim_paths
    return "\n".join(out) + "\n"


# ------------------------------------------------------------ textures

def texture(look, palette, seed):
    c = Canvas(128, 128, (0, 0, 0, 255))
    colours = dict(palette)
    colours["skin"] = SKIN
    colours["shirt_dark"] = tuple(v * 0.75 for v in palette["shirt"])
    colours["socks"] = (240, 240, 240) if look.name == "schoolgirl" else palette["pants"]
    colours["belt"] = (60, 40, 30)
    colours["face"] = SKIN
    colours["eyes"] = (30, 30, 30)
    for cell, (col, row) in CELLS.items():
        base = colours[cell]
        ox, oy = col * CELL, row * CELL

        def f(x, y, base=base, cell=cell):
            n = value_noise(x, y, 4.0, seed + col * 7 + row) - 0.5
            k = 1.0 + n * (0.16 if cell in ("hair", "pants", "hat") else 0.06)
            if cell == "pants" and look.name == "schoolgirl" and ((x // 6) + (y // 6)) % 2:
                k *= 0.8   # plaid
            if cell == "shirt" and look.name == "tomboy" and (y // 5) % 2:
                return mix(base, colours["accent"], 0.85) + (255,)   # stripes
            return tuple(v * k for v in base) + (255,)
        c.shade(f, (ox, oy, ox + CELL, oy + CELL))
    # the face: eyes, brows, cheeks and a grin
    fx, fy = CELLS["face"][0] * CELL, CELLS["face"][1] * CELL
    hair = colours["hair"]
    c.rect(fx, fy, fx + CELL, fy + 7, hair + (255,))
    for ex in (fx + 9, fx + 23):
        c.ellipse(ex, fy + 14, 3.2, 4.0, (255, 255, 255, 255))
        c.disc(ex + 0.6, fy + 14.6, 1.8, (30, 30, 40, 255))
        c.line(ex - 3.5, fy + 8.8, ex + 3.5, fy + 8.8 - (1 if ex > fx + 16 else -1), 1.4, tuple(v * 0.6 for v in hair) + (255,))
    c.disc(fx + 6, fy + 21, 2.4, (240, 150, 140, 200))
    c.disc(fx + 26, fy + 21, 2.4, (240, 150, 140, 200))
    c.polygon([(fx + 11, fy + 23), (fx + 21, fy + 23), (fx + 16, fy + 27)], (150, 40, 40, 255))
    return c


def main():
    for look in LOOKS:
        base = os.path.join("resources", "characters", look.name)
        anim_paths = []
        _, J = build(look, False)
        for name in ANIMATIONS:
            path = "/".join((base, "anims", name + ".anim"))
            open(out_path(*path.split("/")), "w").write(anim_text(name, look, J))
            anim_paths.append(path)
        for lod, suffix, budget in ((False, "", 1500), (True, "_lod", 500)):
            skin, J = build(look, lod)
            assert skin.triangles() <= budget, (look.name, suffix, skin.triangles())
            path = out_path(base, look.name + suffix + ".animesh")
            open(path, "w").write(animesh_text(skin, J, anim_paths, look))
            print(look.name + suffix, skin.triangles(), "triangles", len(skin.positions), "positions")
        for k, palette in enumerate(look.palettes):
            texture(look, palette, 500 + k).save(out_path(base, "%s_texture%d.png" % (look.name, k + 1)), 3)


if __name__ == "__main__":
    main()
