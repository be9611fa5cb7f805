#!/usr/bin/env python3
"""Writes every picture of the menus, the lobby and the HUD under resources/.

All of it is drawn here from simple shapes in one Halloween palette (night blue,
pumpkin orange, bone white), so the output is the same on every run:

    python3 tools/make_gui_art.py          # writes resources/gui/... and resources/hotspots/...

The page files that use these pictures come from tools/make_gui_pages.py.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gui_raster as R  # noqa: E402
from gui_raster import (BONE, BONE_DARK, GOLD, GOLD_DARK, GOLD_LIGHT, INK, KIND_COLOURS,  # noqa: E402
                        MOON, NIGHT, NIGHT_DEEP, NIGHT_LIGHT, NIGHT_MID, PUMPKIN,
                        PUMPKIN_DARK, PUMPKIN_LIGHT, SLIME, WITCH, BLOOD)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GUI = os.path.join(ROOT, "resources", "gui")

WOOD = (150, 92, 44)
WOOD_DARK = (104, 60, 26)
STEEL = (170, 178, 190)
STEEL_DARK = (104, 112, 126)
SKIN = (240, 196, 160)
SKIN_DARK = (204, 150, 114)
WHITE = (252, 250, 244)
PINK = (240, 140, 170)
CREAM = (250, 240, 206)
CRUST = (214, 150, 70)


class Pen:
    """Shapes in unit coordinates: (0, 0) is the top-left corner of a box s pixels
    wide placed at (ox, oy) of the canvas."""

    def __init__(self, canvas, s, ox=0.0, oy=0.0, line=0.03):
        self.c, self.s, self.ox, self.oy, self.line = canvas, s, ox, oy, line

    def X(self, v):
        return self.ox + v * self.s

    def Y(self, v):
        return self.oy + v * self.s

    def circle(self, x, y, r):
        return R.circle(self.X(x), self.Y(y), r * self.s)

    def ellipse(self, x, y, rx, ry, angle=0.0):
        return R.ellipse(self.X(x), self.Y(y), rx * self.s, ry * self.s, math.radians(angle))

    def box(self, x, y, w, h, r=0.0, angle=0.0):
        return R.rrect(self.X(x), self.Y(y), w * self.s, h * self.s, r * self.s,
                       math.radians(angle))

    def capsule(self, x0, y0, x1, y1, r):
        return R.capsule(self.X(x0), self.Y(y0), self.X(x1), self.Y(y1), r * self.s)

    def stroke(self, pts, w):
        return R.stroke([(self.X(x), self.Y(y)) for x, y in pts], w * self.s)

    def poly(self, pts):
        return R.polygon([(self.X(x), self.Y(y)) for x, y in pts])

    def ring(self, x, y, r, w):
        return R.ring(self.X(x), self.Y(y), r * self.s, w * self.s)

    def arc(self, x, y, rx, ry, a0, a1, w, steps=20):
        return self.stroke(R.arc_points(x, y, rx, ry, a0, a1, steps), w)

    def draw(self, shape, colour, outline=INK, line=None, alpha=1.0):
        w = (self.line if line is None else line) * self.s
        self.c.draw(shape, colour, alpha, outline if outline is not None and w > 0 else None, w)

    def flat(self, shape, colour, alpha=1.0):
        self.c.draw(shape, colour, alpha)


def save(canvas, *parts):
    path = os.path.join(ROOT, "resources", *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    R.save(canvas, path)


def vgrad(top, bottom, y0, y1):
    def colour(x, y):
        t = min(1.0, max(0.0, (y - y0) / max(1.0, y1 - y0)))
        return R.mix(top, bottom, t)
    return colour


# ---------------------------------------------------------------------------
# Items: one icon per picture name, drawn in a box 0..1 (keep to about 0.15..0.85).
def i_clawhammer(p):
    p.draw(p.box(0.45, 0.58, 0.12, 0.6, 0.05, 35), WOOD)
    head = p.poly([(0.50, 0.14), (0.76, 0.30), (0.70, 0.40), (0.44, 0.24)])
    p.draw(head, STEEL)
    p.draw(p.poly([(0.48, 0.18), (0.34, 0.10), (0.24, 0.16), (0.36, 0.18), (0.44, 0.26)]), STEEL)
    p.flat(p.capsule(0.52, 0.21, 0.70, 0.32, 0.015), STEEL_DARK)


def i_monkeywrench(p):
    p.draw(p.box(0.45, 0.58, 0.13, 0.58, 0.05, -30), STEEL)
    p.draw(p.box(0.62, 0.26, 0.30, 0.14, 0.02, -30), STEEL)
    p.draw(p.box(0.55, 0.18, 0.08, 0.2, 0.02, -30), STEEL)
    p.draw(p.box(0.74, 0.36, 0.08, 0.16, 0.02, -30), STEEL)
    p.flat(p.capsule(0.37, 0.72, 0.47, 0.55, 0.02), STEEL_DARK)
    p.draw(p.circle(0.58, 0.40, 0.04), (230, 190, 60), line=0.02)


def i_bicyclepump(p):
    p.draw(p.box(0.42, 0.86, 0.44, 0.07, 0.03), INK)
    p.draw(p.box(0.42, 0.55, 0.16, 0.56, 0.04), BLOOD)
    p.flat(p.box(0.37, 0.55, 0.03, 0.46, 0.01), (236, 110, 100))
    p.draw(p.capsule(0.42, 0.27, 0.42, 0.14, 0.025), STEEL)
    p.draw(p.capsule(0.24, 0.13, 0.60, 0.13, 0.045), INK)
    p.draw(p.stroke([(0.50, 0.78), (0.66, 0.82), (0.76, 0.64), (0.72, 0.42)], 0.04), INK, line=0.0)


def i_watercan(p):
    p.draw(p.stroke([(0.58, 0.48), (0.84, 0.26)], 0.08), SLIME)
    p.draw(p.box(0.86, 0.24, 0.1, 0.1, 0.03, 40), SLIME)
    p.draw(p.arc(0.40, 0.40, 0.2, 0.18, 180, 360, 0.06), SLIME)
    p.draw(p.box(0.40, 0.60, 0.40, 0.36, 0.06), SLIME)
    p.flat(p.box(0.40, 0.54, 0.40, 0.05), shade(SLIME, 0.7))


def shade(c, f):
    return R.shade(c, f)


def i_paintbrush(p):
    p.draw(p.capsule(0.70, 0.80, 0.50, 0.48, 0.06), WOOD)
    p.draw(p.box(0.45, 0.40, 0.17, 0.14, 0.02, -33), STEEL)
    p.draw(p.poly([(0.30, 0.40), (0.46, 0.30), (0.34, 0.14), (0.22, 0.16)]), WITCH)
    p.flat(p.circle(0.26, 0.20, 0.04), shade(WITCH, 1.3))
    p.draw(p.circle(0.74, 0.86, 0.03), INK, line=0.0)


def i_funnypapers(p):
    p.draw(p.box(0.5, 0.52, 0.62, 0.66, 0.02, -6), BONE)
    for i, (cx, cy, col) in enumerate([(0.33, 0.36, PUMPKIN), (0.58, 0.33, KIND_COLOURS["blue"]),
                                       (0.37, 0.62, SLIME), (0.62, 0.60, PINK)]):
        p.draw(p.box(cx, cy, 0.2, 0.2, 0.01, -6), col, line=0.015)
    p.flat(p.capsule(0.28, 0.80, 0.7, 0.76, 0.012), BONE_DARK)


def i_comicbook(p):
    p.draw(p.box(0.5, 0.5, 0.54, 0.7, 0.02), KIND_COLOURS["blue"])
    p.draw(p.poly(R.star_points(0.5, 0.5, 0.24, 0.13, 8, -90)), KIND_COLOURS["yellow"], line=0.02)
    p.draw(p.circle(0.5, 0.5, 0.07), BLOOD, line=0.015)
    p.flat(p.box(0.5, 0.22, 0.42, 0.06, 0.01), BONE)


def i_dictionary(p):
    p.draw(p.box(0.54, 0.52, 0.5, 0.66, 0.03), BONE)
    p.draw(p.box(0.48, 0.50, 0.5, 0.66, 0.03), (120, 30, 36))
    p.draw(p.box(0.27, 0.50, 0.08, 0.66, 0.02), (80, 18, 24))
    p.flat(p.box(0.52, 0.36, 0.26, 0.05), GOLD)
    p.flat(p.box(0.52, 0.46, 0.18, 0.03), GOLD)


def i_notepad(p):
    p.draw(p.box(0.5, 0.55, 0.52, 0.66, 0.02), (252, 236, 120))
    for i in range(5):
        y = 0.38 + i * 0.1
        p.flat(p.capsule(0.3, y, 0.7, y, 0.01), (120, 150, 210))
    for i in range(5):
        x = 0.3 + i * 0.1
        p.draw(p.ring(x, 0.22, 0.03, 0.018), STEEL, line=0.0)


def i_maltshake(p):
    p.draw(p.capsule(0.56, 0.32, 0.68, 0.08, 0.025), BLOOD)
    glass = p.poly([(0.28, 0.30), (0.72, 0.30), (0.62, 0.84), (0.38, 0.84)])
    p.draw(glass, (210, 228, 240))
    p.flat(p.poly([(0.31, 0.38), (0.69, 0.38), (0.61, 0.80), (0.39, 0.80)]), PINK)
    p.draw(p.ellipse(0.5, 0.30, 0.24, 0.08), CREAM)
    p.draw(p.circle(0.5, 0.20, 0.06), BLOOD)


def i_hamburger(p):
    p.draw(p.box(0.5, 0.68, 0.62, 0.14, 0.06), CRUST)
    p.draw(p.box(0.5, 0.58, 0.66, 0.1, 0.05), (110, 60, 30))
    p.draw(p.poly([(0.16, 0.52), (0.84, 0.52), (0.76, 0.6), (0.5, 0.55), (0.24, 0.6)]),
           KIND_COLOURS["yellow"], line=0.02)
    p.draw(p.stroke([(0.18, 0.5), (0.3, 0.46), (0.42, 0.5), (0.54, 0.46), (0.66, 0.5),
                     (0.8, 0.46)], 0.05), SLIME, line=0.015)
    bun = p.ellipse(0.5, 0.42, 0.33, 0.2) & p.box(0.5, 0.3, 0.8, 0.3)
    p.draw(bun, CRUST)
    for x, y in [(0.4, 0.32), (0.52, 0.28), (0.62, 0.34)]:
        p.flat(p.ellipse(x, y, 0.025, 0.012), CREAM)


def i_pumpkinpie(p):
    p.draw(p.poly([(0.18, 0.72), (0.82, 0.72), (0.66, 0.30)]), PUMPKIN)
    p.draw(p.capsule(0.18, 0.74, 0.82, 0.74, 0.05), CRUST)
    p.draw(p.capsule(0.66, 0.30, 0.82, 0.72, 0.04), CRUST)
    p.draw(p.ellipse(0.6, 0.44, 0.09, 0.05), CREAM, line=0.02)


def i_hotdog(p):
    p.draw(p.capsule(0.22, 0.62, 0.78, 0.42, 0.13), CRUST)
    p.draw(p.capsule(0.16, 0.58, 0.84, 0.40, 0.06), (196, 70, 50))
    p.flat(p.stroke([(0.26, 0.56), (0.34, 0.48), (0.42, 0.54), (0.50, 0.45), (0.58, 0.51),
                     (0.66, 0.42), (0.74, 0.47)], 0.03), KIND_COLOURS["yellow"])


def i_turkeyleg(p):
    p.draw(p.capsule(0.6, 0.4, 0.8, 0.2, 0.05), BONE)
    p.draw(p.circle(0.8, 0.14, 0.05) | p.circle(0.86, 0.2, 0.05), BONE)
    p.draw(p.ellipse(0.42, 0.58, 0.26, 0.2, -40), (170, 90, 40))
    p.flat(p.ellipse(0.36, 0.52, 0.1, 0.05, -40), (210, 130, 70))


def i_turtleneck(p):
    body = p.poly([(0.28, 0.26), (0.72, 0.26), (0.9, 0.5), (0.8, 0.58), (0.72, 0.48),
                   (0.72, 0.84), (0.28, 0.84), (0.28, 0.48), (0.2, 0.58), (0.1, 0.5)])
    p.draw(body, WITCH)
    p.draw(p.box(0.5, 0.22, 0.26, 0.14, 0.05), shade(WITCH, 1.3))
    for y in (0.62, 0.72):
        p.flat(p.capsule(0.3, y, 0.7, y, 0.015), shade(WITCH, 0.7))


def i_mittens(p):
    for dx, col in ((-0.15, BLOOD), (0.15, KIND_COLOURS["blue"])):
        p.draw(p.ellipse(0.5 + dx, 0.42, 0.13, 0.2), col)
        p.draw(p.ellipse(0.5 + dx + (0.12 if dx > 0 else -0.12), 0.48, 0.05, 0.09,
                         30 if dx > 0 else -30), col)
        p.draw(p.box(0.5 + dx, 0.68, 0.26, 0.1, 0.03), BONE)


def i_necktie(p):
    p.draw(p.poly([(0.44, 0.3), (0.56, 0.3), (0.64, 0.72), (0.5, 0.88), (0.36, 0.72)]), BLOOD)
    for y in (0.42, 0.56, 0.70):
        p.flat(p.capsule(0.4, y, 0.6, y - 0.06, 0.018), KIND_COLOURS["yellow"])
    p.draw(p.poly([(0.4, 0.14), (0.6, 0.14), (0.56, 0.3), (0.44, 0.3)]), BLOOD)


def i_bunnyslippers(p):
    p.draw(p.ellipse(0.37, 0.3, 0.06, 0.18, -10), PINK)
    p.draw(p.ellipse(0.6, 0.3, 0.06, 0.18, 10), PINK)
    p.draw(p.ellipse(0.5, 0.62, 0.34, 0.2), WHITE)
    p.flat(p.circle(0.42, 0.56, 0.03), INK)
    p.flat(p.circle(0.58, 0.56, 0.03), INK)
    p.flat(p.circle(0.5, 0.64, 0.025), PINK)


def i_tophat(p):
    p.draw(p.ellipse(0.5, 0.74, 0.38, 0.08), INK, outline=BONE_DARK, line=0.02)
    p.draw(p.box(0.5, 0.46, 0.44, 0.54, 0.03), (36, 32, 46), outline=BONE_DARK, line=0.02)
    p.flat(p.box(0.5, 0.64, 0.44, 0.08), BLOOD)


def i_pogostick(p):
    p.draw(p.capsule(0.5, 0.14, 0.5, 0.9, 0.03), STEEL)
    p.draw(p.capsule(0.3, 0.18, 0.7, 0.18, 0.04), KIND_COLOURS["blue"])
    p.draw(p.capsule(0.34, 0.66, 0.66, 0.66, 0.035), KIND_COLOURS["blue"])
    p.draw(p.stroke([(0.5, 0.7), (0.42, 0.74), (0.58, 0.78), (0.42, 0.82), (0.58, 0.86)], 0.025),
           STEEL_DARK, line=0.0)


def i_jackinthebox(p):
    p.draw(p.stroke([(0.5, 0.56), (0.4, 0.5), (0.6, 0.45), (0.4, 0.40), (0.5, 0.36)], 0.03), STEEL)
    p.draw(p.box(0.5, 0.7, 0.44, 0.34, 0.02), KIND_COLOURS["blue"])
    p.flat(p.box(0.5, 0.7, 0.2, 0.2, 0.02), KIND_COLOURS["yellow"])
    p.draw(p.capsule(0.74, 0.68, 0.86, 0.68, 0.02), STEEL)
    p.draw(p.circle(0.5, 0.26, 0.12), WHITE)
    p.draw(p.poly([(0.38, 0.2), (0.5, 0.04), (0.62, 0.2)]), BLOOD)
    p.flat(p.circle(0.5, 0.29, 0.03), BLOOD)
    p.flat(p.circle(0.45, 0.23, 0.015), INK)
    p.flat(p.circle(0.55, 0.23, 0.015), INK)


def i_letterblocks(p):
    for (x, y, col, ch) in [(0.32, 0.66, BLOOD, "A"), (0.68, 0.66, KIND_COLOURS["blue"], "B"),
                            (0.5, 0.34, SLIME, "C")]:
        p.draw(p.box(x, y, 0.32, 0.3, 0.03), col)
        h = 0.18 * p.s
        w = R.text_width(ch, h)
        p.c.draw_all(R.text_shapes(ch, p.X(x) - w / 2, p.Y(y) - h / 2, h, 0.04 * p.s), WHITE)


def i_toytrain(p):
    p.draw(p.box(0.42, 0.58, 0.5, 0.24, 0.03), BLOOD)
    p.draw(p.box(0.62, 0.42, 0.22, 0.26, 0.02), KIND_COLOURS["blue"])
    p.flat(p.box(0.62, 0.38, 0.12, 0.1, 0.01), CREAM)
    p.draw(p.box(0.28, 0.36, 0.1, 0.2, 0.02), INK, outline=BONE_DARK, line=0.015)
    p.draw(p.poly([(0.16, 0.7), (0.24, 0.58), (0.24, 0.7)]), KIND_COLOURS["yellow"])
    for x in (0.28, 0.46, 0.62):
        p.draw(p.circle(x, 0.74, 0.07), INK, outline=STEEL, line=0.02)


def i_teddybear(p):
    bear = (170, 110, 60)
    for x in (0.32, 0.68):
        p.draw(p.circle(x, 0.2, 0.08), bear)
    p.draw(p.ellipse(0.5, 0.68, 0.22, 0.2), bear)
    p.draw(p.circle(0.5, 0.34, 0.2), bear)
    p.flat(p.ellipse(0.5, 0.42, 0.09, 0.07), (226, 180, 130))
    p.flat(p.circle(0.5, 0.39, 0.025), INK)
    p.flat(p.circle(0.42, 0.3, 0.025), INK)
    p.flat(p.circle(0.58, 0.3, 0.025), INK)
    p.flat(p.ellipse(0.5, 0.7, 0.1, 0.1), (226, 180, 130))


def i_catchersmitt(p):
    leather = (176, 96, 40)
    p.draw(p.ellipse(0.52, 0.5, 0.3, 0.34), leather)
    p.draw(p.ellipse(0.26, 0.6, 0.1, 0.16, -30), leather)
    p.flat(p.ellipse(0.54, 0.46, 0.16, 0.18), shade(leather, 0.75))
    p.flat(p.arc(0.52, 0.5, 0.24, 0.28, 200, 340, 0.02), (250, 220, 170))
    p.draw(p.box(0.56, 0.84, 0.3, 0.1, 0.03), shade(leather, 0.8))


def i_horseshoe(p):
    p.draw(p.arc(0.5, 0.46, 0.26, 0.28, 140, 400, 0.13, 28), STEEL)
    for a in (170, 215, 265, 315, 370):
        r = math.radians(a)
        p.flat(p.circle(0.5 + 0.26 * math.cos(r), 0.46 + 0.28 * math.sin(r), 0.02), INK)


def i_refswhistle(p):
    p.draw(p.stroke([(0.66, 0.46), (0.8, 0.3), (0.72, 0.14), (0.5, 0.14)], 0.025), BLOOD, line=0.0)
    p.draw(p.box(0.34, 0.46, 0.3, 0.12, 0.02), STEEL)
    p.draw(p.circle(0.58, 0.58, 0.17), STEEL)
    p.flat(p.circle(0.58, 0.58, 0.07), STEEL_DARK)
    p.flat(p.box(0.26, 0.44, 0.08, 0.04), INK)


def i_baseball(p):
    p.draw(p.circle(0.5, 0.5, 0.32), WHITE)
    for side in (-1, 1):
        pts = R.arc_points(0.5 + side * 0.42, 0.5, 0.26, 0.3, 140 if side > 0 else -40,
                           220 if side > 0 else 40, 12)
        p.flat(p.stroke(pts, 0.02), BLOOD)
        for x, y in pts[1:-1:2]:
            p.flat(p.capsule(x - 0.03, y - 0.01, x + 0.03, y + 0.01, 0.008), BLOOD)


def i_bowlingpin(p):
    prof = [(0.5, 0.1), (0.56, 0.12), (0.58, 0.22), (0.54, 0.36), (0.64, 0.56), (0.62, 0.78),
            (0.56, 0.9), (0.44, 0.9), (0.38, 0.78), (0.36, 0.56), (0.46, 0.36), (0.42, 0.22),
            (0.44, 0.12)]
    p.draw(p.poly(prof), WHITE)
    p.flat(p.box(0.5, 0.32, 0.12, 0.03), BLOOD)
    p.flat(p.box(0.5, 0.38, 0.13, 0.03), BLOOD)


ITEMS = [
    ("clawhammer", "red", i_clawhammer), ("monkeywrench", "red", i_monkeywrench),
    ("bicyclepump", "red", i_bicyclepump), ("watercan", "red", i_watercan),
    ("paintbrush", "red", i_paintbrush),
    ("funnypapers", "green", i_funnypapers), ("comicbook", "green", i_comicbook),
    ("dictionary", "green", i_dictionary), ("notepad", "green", i_notepad),
    ("maltshake", "yellow", i_maltshake), ("hamburger", "yellow", i_hamburger),
    ("pumpkinpie", "yellow", i_pumpkinpie), ("hotdog", "yellow", i_hotdog),
    ("turkeyleg", "yellow", i_turkeyleg),
    ("turtleneck", "purple", i_turtleneck), ("mittens", "purple", i_mittens),
    ("necktie", "purple", i_necktie), ("bunnyslippers", "purple", i_bunnyslippers),
    ("tophat", "purple", i_tophat),
    ("pogostick", "blue", i_pogostick), ("jackinthebox", "blue", i_jackinthebox),
    ("letterblocks", "blue", i_letterblocks), ("toytrain", "blue", i_toytrain),
    ("teddybear", "blue", i_teddybear),
    ("catchersmitt", "orange", i_catchersmitt), ("horseshoe", "orange", i_horseshoe),
    ("refswhistle", "orange", i_refswhistle), ("baseball", "orange", i_baseball),
    ("bowlingpin", "orange", i_bowlingpin),
]

ITEM_SIZE = 96


def badge(canvas, s, ring_colour, gold):
    p = Pen(canvas, s)
    if gold:
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            p.flat(p.poly([(0.5 + 0.5 * math.cos(a), 0.5 + 0.5 * math.sin(a)),
                           (0.5 + 0.2 * math.cos(a + 0.35), 0.5 + 0.2 * math.sin(a + 0.35)),
                           (0.5 + 0.2 * math.cos(a - 0.35), 0.5 + 0.2 * math.sin(a - 0.35))]),
                   GOLD_LIGHT, alpha=0.7)
    p.draw(p.circle(0.5, 0.5, 0.42), R.shade(NIGHT_MID, 1.0) if not gold else (120, 86, 20),
           outline=INK, line=0.025)
    p.flat(p.ring(0.5, 0.5, 0.4, 0.05), GOLD if gold else ring_colour)


def make_item(name, colour, draw, gold):
    s = ITEM_SIZE
    c = R.Canvas(s, s)
    badge(c, s, KIND_COLOURS[colour], gold)
    icon = R.Canvas(s, s)
    draw(Pen(icon, s, line=0.028))
    if gold:
        icon = icon.tinted(GOLD, 0.75)
    c.paste(icon, 0, 0)
    if gold:
        p = Pen(c, s)
        for (x, y, r) in [(0.2, 0.2, 0.08), (0.82, 0.3, 0.06), (0.76, 0.82, 0.07)]:
            p.flat(p.poly(R.star_points(x, y, r, r * 0.35, 4, -90)), WHITE)
    return c


# ---------------------------------------------------------------------------
# Gags, treats and tricks.
def g_whipsnap(p):
    p.draw(p.box(0.42, 0.6, 0.2, 0.46, 0.04, 20), BLOOD)
    p.flat(p.box(0.42, 0.6, 0.2, 0.08, 0.0, 20), KIND_COLOURS["yellow"])
    p.draw(p.stroke([(0.5, 0.36), (0.56, 0.24), (0.66, 0.2)], 0.03), BONE, line=0.0)
    p.flat(p.poly(R.star_points(0.72, 0.18, 0.14, 0.05, 6)), KIND_COLOURS["yellow"])
    p.flat(p.poly(R.star_points(0.72, 0.18, 0.08, 0.03, 6)), WHITE)


def g_creampie(p):
    p.draw(p.ellipse(0.5, 0.66, 0.38, 0.16), STEEL)
    p.draw(p.ellipse(0.5, 0.6, 0.34, 0.13), CRUST)
    cream = p.ellipse(0.5, 0.5, 0.3, 0.14) | p.circle(0.36, 0.44, 0.1) | p.circle(0.52, 0.38, 0.12) \
        | p.circle(0.66, 0.44, 0.1)
    p.draw(cream, WHITE)
    p.draw(p.circle(0.52, 0.26, 0.06), BLOOD)


def g_whoopie(p):
    p.draw(p.ellipse(0.46, 0.56, 0.34, 0.24), PINK)
    p.draw(p.box(0.8, 0.62, 0.16, 0.1, 0.03, 15), PINK)
    p.flat(p.ellipse(0.4, 0.5, 0.16, 0.08), (250, 190, 210))
    for i, a in enumerate((-30, 0, 30)):
        r = math.radians(a)
        p.flat(p.arc(0.9, 0.64, 0.06 + 0.05 * i, 0.06 + 0.05 * i, -40, 40, 0.02, 8), BONE)


def g_bagocoal(p):
    sack = p.poly([(0.24, 0.86), (0.18, 0.56), (0.32, 0.34), (0.68, 0.34), (0.82, 0.56),
                   (0.76, 0.86)])
    p.draw(sack, (150, 120, 80))
    p.draw(p.capsule(0.34, 0.32, 0.66, 0.32, 0.04), (110, 86, 56))
    for x, y, r in [(0.42, 0.24, 0.09), (0.58, 0.22, 0.08), (0.5, 0.16, 0.07)]:
        p.draw(p.circle(x, y, r), (40, 40, 46), line=0.02)
    p.flat(p.circle(0.46, 0.2, 0.02), STEEL)


def g_snakecan(p):
    p.draw(p.stroke([(0.5, 0.5), (0.36, 0.36), (0.56, 0.26), (0.44, 0.14)], 0.12), SLIME)
    p.flat(p.circle(0.42, 0.12, 0.02), INK)
    p.draw(p.box(0.5, 0.68, 0.44, 0.38, 0.04), STEEL)
    p.flat(p.box(0.5, 0.68, 0.44, 0.16), BLOOD)
    p.draw(p.ellipse(0.5, 0.5, 0.22, 0.05), STEEL_DARK, line=0.02)


def g_none(p):
    for i in range(12):
        a0 = i * 30
        p.flat(p.arc(0.5, 0.5, 0.34, 0.34, a0, a0 + 16, 0.05, 4), BONE, alpha=0.7)
    p.flat(p.circle(0.5, 0.5, 0.3), NIGHT_MID, alpha=0.35)


def t_bottleopop(p):
    p.draw(p.box(0.5, 0.6, 0.3, 0.5, 0.08), (120, 60, 30))
    p.draw(p.box(0.5, 0.26, 0.12, 0.26, 0.04), (120, 60, 30))
    p.flat(p.box(0.5, 0.62, 0.3, 0.2), BLOOD)
    p.flat(p.poly(R.star_points(0.5, 0.62, 0.08, 0.035, 5)), BONE)
    p.draw(p.box(0.5, 0.13, 0.16, 0.05, 0.01), STEEL, line=0.02)
    p.flat(p.capsule(0.42, 0.4, 0.42, 0.82, 0.02), (200, 140, 100))


def t_peppermint(p):
    p.draw(p.circle(0.5, 0.5, 0.28), WHITE)
    for i in range(6):
        a = math.radians(i * 60)
        p.flat(p.poly([(0.5, 0.5), (0.5 + 0.27 * math.cos(a), 0.5 + 0.27 * math.sin(a)),
                       (0.5 + 0.27 * math.cos(a + 0.5), 0.5 + 0.27 * math.sin(a + 0.5))]), BLOOD)
    p.draw(p.poly([(0.22, 0.5), (0.06, 0.36), (0.06, 0.64)]), (220, 230, 240), line=0.02)
    p.draw(p.poly([(0.78, 0.5), (0.94, 0.36), (0.94, 0.64)]), (220, 230, 240), line=0.02)


def t_smores(p):
    p.draw(p.box(0.5, 0.7, 0.62, 0.16, 0.03), CRUST)
    p.draw(p.box(0.5, 0.56, 0.56, 0.12, 0.05), (90, 50, 30))
    p.draw(p.box(0.5, 0.44, 0.52, 0.14, 0.07), WHITE)
    p.draw(p.box(0.5, 0.3, 0.62, 0.16, 0.03), CRUST)
    for x in (0.34, 0.5, 0.66):
        p.flat(p.circle(x, 0.3, 0.015), shade(CRUST, 0.7))


def t_lollipop(p):
    p.draw(p.capsule(0.5, 0.5, 0.5, 0.92, 0.03), WHITE)
    p.draw(p.circle(0.5, 0.36, 0.26), WITCH)
    pts = []
    for i in range(60):
        a = i * 0.35
        r = 0.24 * i / 60
        pts.append((0.5 + r * math.cos(a), 0.36 + r * math.sin(a)))
    p.flat(p.stroke(pts, 0.04), KIND_COLOURS["yellow"])


def t_jellybeans(p):
    cols = [BLOOD, SLIME, KIND_COLOURS["yellow"], WITCH, KIND_COLOURS["blue"], PUMPKIN, PINK,
            WHITE]
    spots = [(0.3, 0.72, 20), (0.46, 0.74, -30), (0.62, 0.72, 40), (0.74, 0.7, -10),
             (0.38, 0.6, 60), (0.54, 0.6, -50), (0.68, 0.58, 10), (0.46, 0.46, 30)]
    for (x, y, a), col in zip(spots, cols):
        p.draw(p.ellipse(x, y, 0.09, 0.06, a), col, line=0.02)
        p.flat(p.ellipse(x - 0.02, y - 0.015, 0.03, 0.015, a), WHITE, alpha=0.6)


def t_garbagebag(p):
    p.draw(p.ellipse(0.5, 0.62, 0.32, 0.28), (40, 44, 52), outline=BONE_DARK)
    p.draw(p.poly([(0.42, 0.36), (0.58, 0.36), (0.66, 0.16), (0.5, 0.24), (0.34, 0.16)]),
           (40, 44, 52), outline=BONE_DARK)
    p.flat(p.capsule(0.42, 0.36, 0.58, 0.36, 0.025), KIND_COLOURS["yellow"])
    p.flat(p.arc(0.42, 0.6, 0.14, 0.18, 200, 260, 0.03, 6), (100, 110, 126))


def t_piefilling(p):
    rnd = 12345
    blob = p.circle(0.5, 0.5, 0.3)
    for i in range(11):
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        a = i * 2 * math.pi / 11 + (rnd % 100) / 300.0
        d = 0.3 + (rnd % 7) / 60.0
        blob = blob | p.circle(0.5 + d * math.cos(a), 0.5 + d * math.sin(a), 0.07 + (rnd % 5) / 80.0)
    p.draw(blob, CREAM, outline=(220, 200, 160), line=0.01)
    p.flat(p.circle(0.44, 0.42, 0.1), WHITE, alpha=0.8)


def timer_eclipse(p):
    for i in range(12):
        a = math.radians(i * 30)
        p.flat(p.capsule(0.5 + 0.3 * math.cos(a), 0.5 + 0.3 * math.sin(a),
                         0.5 + 0.45 * math.cos(a), 0.5 + 0.45 * math.sin(a), 0.04), GOLD)
    p.draw(p.circle(0.5, 0.5, 0.28), INK, outline=GOLD_LIGHT, line=0.05)


# ---------------------------------------------------------------------------
# Lobby portraits: 0 tomboy, 1 greaser, 2 cowboy, 3 schoolgirl.
def portrait(p, who):
    hair = {"tomboy": (170, 90, 40), "greaser": (24, 22, 30), "cowboy": (120, 74, 36),
            "schoolgirl": (230, 180, 70)}[who]
    if who == "schoolgirl":
        p.draw(p.circle(0.22, 0.56, 0.12), hair)
        p.draw(p.circle(0.78, 0.56, 0.12), hair)
    shirt = {"tomboy": SLIME, "greaser": (30, 30, 36), "cowboy": BLOOD,
             "schoolgirl": KIND_COLOURS["blue"]}[who]
    p.draw(p.ellipse(0.5, 1.02, 0.36, 0.26), shirt)
    p.draw(p.circle(0.5, 0.5, 0.25), SKIN)
    p.flat(p.circle(0.41, 0.5, 0.035), INK)
    p.flat(p.circle(0.59, 0.5, 0.035), INK)
    p.flat(p.arc(0.5, 0.58, 0.1, 0.07, 20, 160, 0.03, 8), (150, 60, 50))
    if who == "tomboy":
        p.draw(p.ellipse(0.5, 0.32, 0.27, 0.13), hair)
        p.draw(p.ellipse(0.5, 0.28, 0.27, 0.12) & p.box(0.5, 0.24, 0.6, 0.2), PUMPKIN)
        p.draw(p.box(0.72, 0.34, 0.26, 0.06, 0.03), PUMPKIN)
    elif who == "greaser":
        p.draw(p.ellipse(0.5, 0.3, 0.28, 0.14) | p.ellipse(0.62, 0.22, 0.16, 0.1, -20), hair)
        p.flat(p.arc(0.58, 0.24, 0.1, 0.05, 180, 300, 0.02, 8), (90, 90, 110))
        p.draw(p.poly([(0.3, 0.82), (0.46, 0.76), (0.42, 0.98)]), (60, 60, 70))
        p.draw(p.poly([(0.7, 0.82), (0.54, 0.76), (0.58, 0.98)]), (60, 60, 70))
    elif who == "cowboy":
        p.draw(p.ellipse(0.5, 0.3, 0.42, 0.08), (140, 90, 44))
        p.draw(p.box(0.5, 0.2, 0.36, 0.2, 0.06), (140, 90, 44))
        p.flat(p.box(0.5, 0.27, 0.36, 0.04), INK)
    else:
        p.draw(p.ellipse(0.5, 0.3, 0.27, 0.13), hair)
        p.draw(p.poly([(0.5, 0.22), (0.34, 0.12), (0.34, 0.3)]), PINK, line=0.02)
        p.draw(p.poly([(0.5, 0.22), (0.66, 0.12), (0.66, 0.3)]), PINK, line=0.02)
        p.draw(p.circle(0.5, 0.22, 0.04), PINK, line=0.02)


CHARACTERS = ["tomboy", "greaser", "cowboy", "schoolgirl"]


def disc_background(c, s, fill, rim, rim_w=0.06):
    p = Pen(c, s)
    p.draw(p.box(0.5, 0.5, 0.96, 0.96, 0.2), fill, outline=INK, line=0.02)
    p.flat(p.ring(0.5, 0.5, 0.46, rim_w) & p.box(0.5, 0.5, 0.96, 0.96, 0.2), rim)


def make_portrait(who, s, lit):
    c = R.Canvas(s, s)
    disc_background(c, s, NIGHT_MID if lit else NIGHT_DEEP, PUMPKIN if lit else NIGHT_LIGHT)
    face = R.Canvas(s, s)
    portrait(Pen(face, s * 0.8, s * 0.1, s * 0.06, line=0.03), who)
    # keep the face inside the plate
    clip = R.Canvas(s, s)
    frame = Pen(clip, s).box(0.5, 0.5, 0.86, 0.86, 0.16)
    for y in range(s):
        for x in range(s):
            cov = min(1.0, max(0.0, 0.5 - frame.d(x + 0.5, y + 0.5)))
            i = (y * s + x) * 4
            for k in range(4):
                face.px[i + k] *= cov
    if not lit:
        face = face.tinted(NIGHT_LIGHT, 0.55)
    c.paste(face, 0, 0)
    return c


# ---------------------------------------------------------------------------
def make_button(w, h, state, colour=PUMPKIN):
    c = R.Canvas(w, h)
    body = {"up": colour, "over": R.shade(colour, 1.25), "down": R.shade(colour, 0.72)}[state]
    r = min(h * 0.35, 14)
    dy = 1 if state == "down" else 0
    c.draw(R.rrect(w / 2, h / 2 + 1, w - 4, h - 4, r), INK, 0.6)
    c.draw(R.rrect(w / 2, h / 2 + dy, w - 6, h - 6, r), vgrad(R.shade(body, 1.15), body, 0, h),
           1.0, INK, 2.0)
    if state != "down":
        c.draw(R.rrect(w / 2, h * 0.3, w - 16, h * 0.22, h * 0.1), WHITE, 0.22)
    return c


def make_arrow_button(kind, state):
    s = 36
    c = make_button(s, s, state, NIGHT_LIGHT)
    p = Pen(c, s, 0, 1 if state == "down" else 0)
    if kind == "arrowleft":
        p.draw(p.poly([(0.3, 0.5), (0.62, 0.28), (0.62, 0.72)]), BONE, line=0.05)
    elif kind == "arrowright":
        p.draw(p.poly([(0.7, 0.5), (0.38, 0.28), (0.38, 0.72)]), BONE, line=0.05)
    elif kind == "minus":
        p.draw(p.box(0.5, 0.5, 0.44, 0.12, 0.04), BONE, line=0.05)
    else:
        p.draw(p.box(0.5, 0.5, 0.44, 0.12, 0.04) | p.box(0.5, 0.5, 0.12, 0.44, 0.04), BONE,
               line=0.05)
    return c


def make_field(w, h, over):
    c = R.Canvas(w, h)
    c.draw(R.rrect(w / 2, h / 2, w - 4, h - 4, 6), BONE if not over else (255, 248, 230), 1.0,
           PUMPKIN if over else NIGHT_LIGHT, 2.0)
    c.draw(R.rrect(w / 2, 6, w - 10, 3, 1.5), BONE_DARK, 0.5)
    return c


def make_row(w, h, selected):
    c = R.Canvas(w, h)
    if selected:
        c.draw(R.rrect(w / 2, h / 2, w - 2, h - 2, 5), vgrad(PUMPKIN_LIGHT, PUMPKIN, 0, h), 1.0,
               PUMPKIN_DARK, 1.0)
    else:
        # Light, as the entry fields are: the list's dark text reads on it.
        c.draw(R.rrect(w / 2, h / 2, w - 2, h - 2, 5), BONE, 0.94, NIGHT_LIGHT, 1.0)
    return c


def make_combo(w, h, choices):
    c = R.Canvas(w, h)
    c.draw(R.rrect(w / 2, h / 2, w - 4, h - 4, 6), BONE if not choices else (236, 228, 206), 1.0,
           NIGHT_LIGHT, 2.0)
    if not choices:
        c.draw(R.polygon([(w - 26, h * 0.38), (w - 12, h * 0.38), (w - 19, h * 0.66)]),
               PUMPKIN_DARK)
    return c


def make_boost(w, h, bar):
    c = R.Canvas(w, h)
    if bar:
        c.draw(R.rrect(w / 2, h / 2, w - 6, h - 8, (h - 8) / 2),
               vgrad(PUMPKIN_LIGHT, PUMPKIN_DARK, 4, h - 4))
        c.draw(R.rrect(w / 2, h * 0.36, w - 14, 3, 1.5), WHITE, 0.45)
    else:
        c.draw(R.rrect(w / 2, h / 2, w - 2, h - 2, h / 2 - 1), NIGHT_DEEP, 0.9, BONE, 2.0)
    return c


def make_grade_bar(fraction):
    w, h = 150, 14
    c = R.Canvas(w, h)
    c.draw(R.rrect(w / 2, h / 2, w - 2, h - 2, 6), NIGHT_DEEP, 0.9, BONE_DARK, 1.0)
    fill_w = max(8.0, (w - 6) * fraction)
    col = R.mix(R.mix(BLOOD, PUMPKIN, min(1.0, fraction * 2)), SLIME, max(0.0, fraction * 2 - 1))
    c.draw(R.rrect(3 + fill_w / 2, h / 2, fill_w, h - 6, 4), vgrad(R.shade(col, 1.3), col, 3, h - 3))
    return c


def make_rank(tiny):
    s = 32
    c = R.Canvas(s, s)
    p = Pen(c, s)
    p.draw(p.poly(R.star_points(0.5, 0.53, 0.48, 0.3 if tiny else 0.36, 5)),
           GOLD if tiny else R.shade(GOLD, 0.8), line=0.05)
    if tiny:
        p.flat(p.poly(R.star_points(0.5, 0.53, 0.22, 0.1, 5)), GOLD_LIGHT)
    else:
        p.flat(p.circle(0.5, 0.55, 0.2), GOLD_LIGHT, alpha=0.7)
    return c


def make_boot(state):
    s = 32
    back = {"up": NIGHT_MID, "over": BLOOD, "down": R.shade(BLOOD, 0.6)}[state]
    c = R.Canvas(s, s)
    p = Pen(c, s)
    p.draw(p.box(0.5, 0.5, 0.92, 0.92, 0.22), back, line=0.04)
    p.draw(p.poly([(0.34, 0.16), (0.58, 0.16), (0.58, 0.58), (0.82, 0.66), (0.84, 0.82),
                   (0.3, 0.82)]), (120, 70, 36), line=0.05)
    p.flat(p.box(0.57, 0.84, 0.56, 0.06), INK)
    return c


def make_slot(word, gold):
    s = 36
    c = R.Canvas(s, s)
    p = Pen(c, s)
    if word == "blank":
        p.draw(p.box(0.5, 0.5, 0.88, 0.88, 0.2), (30, 30, 40), outline=(70, 70, 84), line=0.05,
               alpha=0.75)
        p.flat(p.capsule(0.3, 0.3, 0.7, 0.7, 0.04), (70, 70, 84))
        return c
    p.draw(p.box(0.5, 0.5, 0.88, 0.88, 0.2), NIGHT_DEEP, outline=GOLD if gold else BONE,
           line=0.06 if gold else 0.04, alpha=0.85)
    if word == "no":
        return c
    col = KIND_COLOURS[word]
    p.draw(p.circle(0.5, 0.5, 0.26), vgrad(R.shade(col, 1.35), col, 8, 28),
           outline=BONE if word == "black" else INK, line=0.04)
    p.flat(p.circle(0.42, 0.42, 0.08), WHITE, alpha=0.55)
    if gold:
        p.flat(p.poly(R.star_points(0.76, 0.24, 0.2, 0.08, 5)), GOLD, alpha=1.0)
        p.flat(p.poly(R.star_points(0.76, 0.24, 0.1, 0.04, 5)), GOLD_LIGHT)
    return c


def make_key(kind):
    s = 64
    c = R.Canvas(s, s)
    p = Pen(c, s)
    p.draw(p.box(0.5, 0.54, 0.86, 0.84, 0.16), R.shade(NIGHT_MID, 0.7), line=0.03)
    p.draw(p.box(0.5, 0.47, 0.74, 0.7, 0.14), vgrad(NIGHT_LIGHT, NIGHT_MID, 10, 50), line=0.0)
    arrows = {
        "up": [(0.5, 0.2), (0.76, 0.5), (0.6, 0.5), (0.6, 0.72), (0.4, 0.72), (0.4, 0.5), (0.24, 0.5)],
    }
    base = arrows["up"]
    turn = {"up": 0, "right": 90, "down": 180, "left": 270}
    if kind in turn:
        a = math.radians(turn[kind])
        pts = [(0.5 + (x - 0.5) * math.cos(a) - (y - 0.47) * math.sin(a),
                0.47 + (x - 0.5) * math.sin(a) + (y - 0.47) * math.cos(a)) for x, y in base]
        p.draw(p.poly(pts), BONE, line=0.04)
    else:
        flame = p.circle(0.5, 0.56, 0.16) | p.poly([(0.34, 0.52), (0.5, 0.14), (0.66, 0.52)])
        p.draw(flame, PUMPKIN, line=0.04)
        p.flat(p.circle(0.5, 0.6, 0.08) | p.poly([(0.42, 0.58), (0.5, 0.36), (0.58, 0.58)]),
               KIND_COLOURS["yellow"])
    return c


def make_dot(colour, gag=False):
    s = 12
    c = R.Canvas(s, s)
    if gag:
        c.draw(R.polygon(R.star_points(6, 6, 6, 2.6, 5)), colour, 1.0, INK, 1.0)
    else:
        c.draw(R.circle(6, 6, 4.5), colour, 1.0, INK, 1.0)
    return c


def make_arrow(colour):
    """The minimap's dart, tip down: the HUD turns it by 90 degrees less the
    follow camera's heading, which brings a downward tip round to the way the
    player faces. It is long and narrow, so the tip reads at a glance."""
    s = 20
    c = R.Canvas(s, s)
    c.draw(R.polygon([(10, 19), (15.5, 1.5), (10, 5.5), (4.5, 1.5)]), colour, 1.0, INK, 1.5)
    return c


# ---------------------------------------------------------------------------
def night_scene(w, h):
    """The splash: a moonlit street of porches under the title."""
    c = R.Canvas(w, h)
    sky = vgrad(NIGHT_DEEP, NIGHT_MID, 0, h * 0.8)
    c.fill_rows(lambda y: sky(0, y))
    rnd = 777
    for i in range(90):
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        x = rnd % w
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        y = rnd % int(h * 0.55)
        c.draw(R.circle(x + 0.5, y + 0.5, 0.8 + (rnd % 3) * 0.4), BONE, 0.5 + (rnd % 5) / 10.0)
    mx, my = w * 0.875, h * 0.135
    c.draw(R.circle(mx, my, 70), MOON, 0.12)
    c.draw(R.circle(mx, my, 46), MOON)
    c.draw(R.circle(mx - 18, my - 10, 10), (232, 224, 190))
    c.draw(R.circle(mx + 20, my + 16, 14), (232, 224, 190))
    ground = h * 0.82
    c.draw(R.rect(-2, ground, w + 2, h + 2), (16, 22, 30))
    houses = [(40, 220, 130), (250, 180, 100), (430, 230, 140), (640, 170, 95)]
    for hx, hw, hh in houses:
        top = ground - hh
        c.draw(R.rect(hx, top, hx + hw, ground + 2), (22, 24, 40))
        c.draw(R.polygon([(hx - 14, top + 2), (hx + hw / 2, top - hh * 0.35), (hx + hw + 14, top + 2)]),
               (30, 28, 48))
        for k in range(2):
            wx = hx + hw * (0.22 + 0.46 * k)
            c.draw(R.rect(wx, top + hh * 0.22, wx + hw * 0.16, top + hh * 0.44, 2),
                   (255, 200, 90), 0.95)
        # a lit porch with a jack-o'-lantern by the door
        dx = hx + hw * 0.5
        c.draw(R.rect(dx - 16, ground - 48, dx + 16, ground, 3), (60, 34, 20))
        c.draw(R.circle(dx, ground - 56, 7), (255, 220, 140), 0.9)
        c.draw(R.circle(dx, ground - 56, 20), (255, 200, 100), 0.18)
        jx = dx + 40
        c.draw(R.ellipse(jx, ground - 14, 17, 14), PUMPKIN, 1.0, INK, 1.5)
        c.draw(R.polygon([(jx - 9, ground - 20), (jx - 3, ground - 20), (jx - 6, ground - 26)]),
               (255, 230, 120))
        c.draw(R.polygon([(jx + 3, ground - 20), (jx + 9, ground - 20), (jx + 6, ground - 26)]),
               (255, 230, 120))
        c.draw(R.rrect(jx, ground - 10, 18, 4, 2), (255, 230, 120))
        c.draw(R.rect(jx - 2, ground - 32, jx + 2, ground - 26), SLIME)
    # the title
    th = 92
    tw = R.text_width("PORCHLARK", th)
    c.draw_all(R.text_shapes("PORCHLARK", (w - tw) / 2, h * 0.25, th, 17), PUMPKIN,
               outline=INK, width=5)
    sh = 30
    sw = R.text_width("TOLLMERE", sh, 0.5)
    c.draw_all(R.text_shapes("TOLLMERE", (w - sw) / 2, h * 0.25 + th + 22, sh, 5, 0.5), BONE,
               outline=INK, width=2)
    return c


def make_logo():
    w, h = 470, 100
    c = R.Canvas(w, h)
    c.draw(R.rrect(w / 2, h / 2, w - 4, h - 4, 24), NIGHT_DEEP, 0.8, PUMPKIN_DARK, 2.0)
    th = 56
    tw = R.text_width("PORCHLARK", th)
    c.draw_all(R.text_shapes("PORCHLARK", (w - tw) / 2, (h - th) / 2, th, 11), PUMPKIN,
               outline=INK, width=4)
    return c


def make_lantern(s):
    c = R.Canvas(s, s)
    p = Pen(c, s)
    p.draw(p.ellipse(0.5, 0.58, 0.4, 0.32), PUMPKIN, line=0.03)
    for dx in (-0.2, 0.0, 0.2):
        p.flat(p.ellipse(0.5 + dx, 0.58, 0.05, 0.3), PUMPKIN_DARK, alpha=0.5)
    p.draw(p.box(0.5, 0.22, 0.08, 0.14, 0.03, 10), SLIME, line=0.025)
    glow = (255, 226, 110)
    p.flat(p.poly([(0.3, 0.5), (0.42, 0.5), (0.36, 0.38)]), glow)
    p.flat(p.poly([(0.58, 0.5), (0.7, 0.5), (0.64, 0.38)]), glow)
    p.flat(p.poly([(0.28, 0.66), (0.72, 0.66), (0.64, 0.76), (0.36, 0.76)]), glow)
    return c


def square(draw, s, line=0.03):
    c = R.Canvas(s, s)
    draw(Pen(c, s, line=line))
    return c


def main():
    # Items and their gold forms; junk has no gold form and shows its gag picture.
    for name, colour, draw in ITEMS:
        save(make_item(name, colour, draw, False), "gui", "items", name + ".png")
        save(make_item(name, colour, draw, True), "gui", "items", "Gold-" + name + ".png")

    gags = {"whipsnap": g_whipsnap, "creampie": g_creampie, "whoopie": g_whoopie,
            "bagocoal": g_bagocoal, "snakecan": g_snakecan, "none": g_none}
    for name, draw in gags.items():
        pic = square(draw, 64, 0.035)
        save(pic, "gui", "gag-" + name + ".png")

    treats = {"bottleo'pop": t_bottleopop, "peppermint": t_peppermint, "s'mores": t_smores,
              "lollipop": t_lollipop, "jellybeans": t_jellybeans, "garbagebag": t_garbagebag}
    for name, draw in treats.items():
        save(square(draw, 112), "gui", name + ".png")
    save(square(t_piefilling, 256, 0.0), "gui", "piefilling.png")

    for name in ("bottleo'pop", "peppermint", "s'mores", "lollipop"):
        save(square(treats[name], 32, 0.045), "gui", "timer", name + " small.png")
    save(square(timer_eclipse, 32, 0.045), "gui", "timer", "eclipse.png")
    save(square(g_whipsnap, 32, 0.045), "gui", "timer", "whipper.png")

    for kind in ("up", "down", "left", "right", "boost"):
        save(make_key(kind), "gui", "searchkeys", kind + ".png")

    for word in ("black", "red", "green", "yellow", "purple", "blue", "orange"):
        save(make_slot(word, False), "gui", "hud-" + word + "-item.png")
        save(make_slot(word, True), "gui", "hud-" + word + "-gold-item.png")
    save(make_slot("no", False), "gui", "hud-no-item.png")
    save(make_slot("blank", False), "gui", "hud-blank-item.png")
    save(make_arrow(PUMPKIN), "gui", "hud-playerarrow.png")
    save(make_arrow(BONE), "gui", "hud-otherarrow.png")

    # The minimap is drawn from the level by make_level.py.
    dots = {"red": KIND_COLOURS["red"], "green": KIND_COLOURS["green"],
            "yellow": KIND_COLOURS["yellow"], "purple": KIND_COLOURS["purple"],
            "blue": KIND_COLOURS["blue"], "orange": KIND_COLOURS["orange"], "white": WHITE}
    for name, col in dots.items():
        save(make_dot(col), "hotspots", "minimap" + name + ".png")
    save(make_dot((255, 90, 200), gag=True), "hotspots", "minimapgag.png")

    # Lobby.
    save(make_rank(True), "gui", "tinyrank.png")
    save(make_rank(False), "gui", "rank.png")
    for who in CHARACTERS:
        save(make_portrait(who, 32, True), "gui", who + "mini.png")
        save(make_portrait(who, 64, True), "gui", who + "small.png")
        save(make_portrait(who, 64, False), "gui", who + "smallbr.png")
    for state in ("up", "over", "down"):
        save(make_boot(state), "gui", "boot" + state + ".png")
    grades = ["aplus", "a", "aminus", "bplus", "b", "bminus", "cplus", "c", "cminus",
              "dplus", "d", "dminus", "fplus", "f", "fminus"]
    for i, g in enumerate(grades):
        save(make_grade_bar(1.0 - i / 15.0), "gui", g + "grade.png")

    # Widgets of our own look.
    for state in ("up", "over", "down"):
        save(make_button(220, 44, state), "gui", "button-" + state + ".png")
        save(make_button(160, 38, state), "gui", "midbutton-" + state + ".png")
        save(make_button(280, 34, state, NIGHT_LIGHT), "gui", "keybutton-" + state + ".png")
        for kind in ("arrowleft", "arrowright", "minus", "plus"):
            save(make_arrow_button(kind, state), "gui", kind + "-" + state + ".png")
    for over in (False, True):
        suffix = "-over.png" if over else ".png"
        save(make_field(300, 34, over), "gui", "field" + suffix)
        save(make_field(120, 34, over), "gui", "numfield" + suffix)
        save(make_field(340, 30, over), "gui", "chatfield" + suffix)
    # The lobby's item count, read on a field's face.
    save(make_field(40, 28, False), "gui", "countbox.png")
    save(make_row(300, 24, False), "gui", "listrow.png")
    save(make_row(300, 24, True), "gui", "listrow-selected.png")
    save(make_row(340, 20, False), "gui", "chatrow.png")
    save(make_row(340, 20, True), "gui", "chatrow-selected.png")
    save(make_combo(160, 30, False), "gui", "combo-base.png")
    save(make_combo(160, 30, True), "gui", "combo-choices.png")
    save(make_boost(240, 24, True), "gui", "boostbar.png")
    save(make_boost(240, 24, False), "gui", "boostbar-bg.png")
    save(make_logo(), "gui", "logo.png")
    # Clear pictures the pages use for room: the border inside panels, and the row
    # height of tables, so that rows with and without descenders are equally high.
    save(R.Canvas(10, 10), "gui", "spacer.png")
    save(R.Canvas(1, 16), "gui", "row-small.png")
    # The height of a field row (fields and the closed combo box are 30 high).
    save(R.Canvas(1, 30), "gui", "row-field.png")
    # The room of the widest grade letter ("A+", "C-") in the lobby's grade column.
    save(R.Canvas(24, 1), "gui", "grade-room.png")
    save(make_lantern(96), "gui", "lantern.png")

    scene = night_scene(800, 600)
    for name, (x, y) in {"topleft": (0, 0), "topright": (400, 0), "bottomleft": (0, 300),
                         "bottomright": (400, 300)}.items():
        save(scene.crop(x, y, 400, 300), "gui", "splash-" + name + ".png")


if __name__ == "__main__":
    main()
