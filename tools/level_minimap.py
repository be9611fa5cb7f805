"""The HUD's minimap of the suburb (resources/gui/minimap.png), drawn by
make_level.py from the same houses, wall boxes and ground regions it writes
into the level, so that the map is the level seen from above.

The HUD maps a level point (x, y) onto the picture as
    offset = (extent / 2 + coordinate) * picture size / extent
on each axis, with the extents of the scene file's <Dimensions>: the
level's centre is the picture's centre, x grows to the right and y grows
downwards. The picture covers the whole extent, so each pixel is
extent / size metres wide.

What it shows: the ground (grass, the sidewalks and walks, the street, the
porches), the houses, the trees that block the way, the fence round the
level and the drop box at the centre. Item stations, doors and gag
stations move during a match and stay off the picture: the HUD paints
their dots over it while a treat shows them."""
import math

import gui_raster as R

SIZE = 192   # pixels a side; at most 510 (the HUD composes a packed image of this size)

OUTSIDE = (22, 30, 34)       # beyond the fence, where nobody goes
GRASS = (44, 66, 52)
CONCRETE = (112, 114, 120)
ASPHALT = (66, 68, 80)
PORCH = (126, 94, 62)
HOUSE = (150, 144, 172)      # one colour for every house: houses are not stations
HOUSE_EDGE = (20, 16, 26)
TREE = (24, 40, 28)
FENCE = (196, 184, 160)
DROP = (236, 120, 24)        # the drop box as the level paints it on the asphalt
DROP_RING = (20, 16, 26)
DROP_FACE = (255, 226, 110)


class Map:
    """Level points to picture pixels, the way the HUD maps them."""

    def __init__(self, width, height, size=SIZE):
        self.width, self.height, self.size = width, height, size
        self.canvas = R.Canvas(size, size)

    def point(self, p):
        return ((self.width * 0.5 + p[0]) * self.size / self.width,
                (self.height * 0.5 + p[1]) * self.size / self.height)

    def metres(self, d):
        return d * self.size / self.width

    def poly(self, points):
        return R.polygon([self.point(p) for p in points])

    def disc(self, c, r):
        x, y = self.point(c)
        return R.circle(x, y, self.metres(r))


def draw(width, height, fence, ground, houses, trees, drop_box, drop_radius):
    """width, height: the level's extents; fence: the inner face of the fence
    (the level is open for |x|, |y| below it); ground: (colour name, convex
    polygon) pairs painted in order, later ones over earlier ones; houses and
    trees: corner lists of their wall boxes; drop_box, drop_radius: where the
    game stands the drop box. Returns the canvas."""
    m = Map(width, height)
    c = m.canvas
    c.fill_rows(lambda y: OUTSIDE, 0.94)
    inner = [(-fence, -fence), (fence, -fence), (fence, fence), (-fence, fence)]
    c.draw(m.poly(inner), GRASS)
    colours = {"concrete": CONCRETE, "asphalt": ASPHALT, "porch": PORCH}
    for name, poly in ground:
        c.draw(m.poly(poly), colours[name])
    for corners in trees:
        cx = sum(p[0] for p in corners) / len(corners)
        cy = sum(p[1] for p in corners) / len(corners)
        c.draw(m.disc((cx, cy), 0.9), TREE)
    for corners in houses:
        c.draw(m.poly(corners), HOUSE, 1.0, HOUSE_EDGE, 1.0)
    # The fence, drawn on its inner face.
    edge = [m.point(p) for p in inner]
    c.draw(R.stroke(edge + [edge[0]], 1.6), FENCE)
    # The drop box: its orange circle with a dark rim and a lit face.
    x, y = m.point(drop_box)
    r = m.metres(drop_radius)
    c.draw(R.circle(x, y, r), DROP, 1.0, DROP_RING, 1.2)
    c.draw(R.ring(x, y, r * 0.55, 1.2), DROP_FACE)
    return c
