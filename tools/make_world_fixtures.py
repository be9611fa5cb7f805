#!/usr/bin/env python3
"""Writes the small world scene used by the world, sky box, ground and particle
tests and by the particle and scene benchmarks into
tests/graphics/fixtures/world/: a scene file whose world section names a sky
texture, two ground textures and two ground meshes (the west and east halves
of a 20 x 20 square, in the ground's own x/y plane with z up, as the level
stores it), a particle texture, a crate (a static mesh in the strip format)
and a post (an animated mesh of two bones with a "stand" and a "swing"
animation), each with a texture of its own colour. The meshes are z up too,
so they stand upright once placed with the level's x rotation of -90. Run
from anywhere; the files are committed."""
import math
import os

from pnglib import bmp_bytes, write_file

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "graphics", "fixtures", "world")
# Paths inside the scene are relative to the repository root, where the
# tests run.
REL = "tests/graphics/fixtures/world/"

SKY = (40, 80, 230)
GRASS = (30, 200, 40)
STONE = (210, 40, 30)
SPARK = (250, 240, 20)
CRATE = (200, 50, 210)
POST = (40, 220, 210)


def bmp(side, colour):
    """A 24-bit BMP square of one colour."""
    return bmp_bytes(side, side, [[colour] * side] * side, 24)


def ground(x0, x1, columns, rows):
    """A triangle list over [x0, x1] x [-10, 10] at z = 0, counter-clockwise
    seen from +z, with texture coordinates repeating every 2.5 units."""
    vertices, coords = [], []
    width = (x1 - x0) / columns
    height = 20.0 / rows
    for j in range(rows):
        for i in range(columns):
            a = (x0 + i * width, -10 + j * height)
            b = (a[0] + width, a[1])
            c = (a[0] + width, a[1] + height)
            d = (a[0], a[1] + height)
            for corner in (a, b, c, a, c, d):
                vertices.append("%g %g 0" % corner)
                coords.append("%g %g" % (corner[0] / 2.5, corner[1] / 2.5))
    return "%d\n%s\n%d\n%s\n" % (len(vertices), "\n".join(vertices), len(coords), "\n".join(coords))


def vec(*components):
    return " ".join("%g" % c for c in components)


def crate():
    """A closed box, x and y in [-1, 1], z in [0, 1.5], as three strips: the
    four sides wrapping round, the top and the bottom. Every face is
    counter-clockwise seen from outside."""
    corners = [(-1, -1), (1, -1), (1, 1), (-1, 1), (-1, -1)]
    sides, side_coords = [], []
    for i, (x, y) in enumerate(corners):
        sides += [(x, y, 1.5), (x, y, 0)]
        side_coords += [(i / 4, 1), (i / 4, 0)]
    top = [(-1, -1, 1.5), (1, -1, 1.5), (-1, 1, 1.5), (1, 1, 1.5)]
    bottom = [(1, -1, 0), (-1, -1, 0), (1, 1, 0), (-1, 1, 0)]
    square = [(0, 0), (1, 0), (0, 1), (1, 1)]
    lines = ["3"]
    for vertices, coords in ((sides, side_coords), (top, square), (bottom, square)):
        lines.append("%d" % len(vertices))
        lines += [vec(*v) for v in vertices]
        lines += [vec(*c) for c in coords]
    return "\n".join(lines) + "\n"


# The post: an upright panel in the x/z plane facing -y, 1 wide, two
# segments of 1.5 one above the other. Bone 0 carries the lower segment from
# the post's foot, bone 1 the upper one from the joint at z = 1.5.
JOINT = 1.5
POST_LOWER = [(-0.5, 0, 0), (0.5, 0, 0), (-0.5, 0, JOINT), (0.5, 0, JOINT)]
POST_UPPER = [(-0.5, 0, JOINT), (0.5, 0, JOINT), (-0.5, 0, 2 * JOINT), (0.5, 0, 2 * JOINT)]
# How far the upper segment leans towards +x in each frame of "swing", in
# degrees: out to lying flat and back, looping.
SWING = [0, 22.5, 45, 67.5, 90, 67.5, 45, 22.5]


def post():
    positions = POST_LOWER + POST_UPPER
    bones = [0] * 4 + [1] * 4
    offsets = POST_LOWER + [(x, y, z - JOINT) for x, y, z in POST_UPPER]
    uvs = [(0, 0), (1, 0), (0, 0.5), (1, 0.5), (0, 0.5), (1, 0.5), (0, 1), (1, 1)]
    corners = range(len(positions))
    lines = ["MAX", "1", "%d" % len(positions), "Parity", "one bone a position", "Offset"]
    lines += [vec(*o) for o in offsets]
    lines.append("Bones")
    lines += ["%d" % b for b in bones]
    lines += ["CONSOLIDATION", "Faces: 4 Meshes: 1", "# sub-mesh 0 # faces",
              "0 1 2", "2 1 3", "4 5 6", "6 5 7"]
    lines += ["GEOMETRY",
              "Positions: %d Corners: %d UVs: %d Position indices:"
              % (len(positions), len(corners), len(uvs)),
              " ".join("%d" % c for c in corners), "Positions:"]
    lines += [vec(*p) for p in positions]
    lines += ["UV indices:", " ".join("%d" % c for c in corners), "UVs:"]
    lines += [vec(*uv) for uv in uvs]
    lines.append("Normals:")
    lines += ["0 -1 0"] * len(corners)
    lines += ["Strips: 2", "4 0 1 2 3", "4 4 5 6 7"]
    lines += ["ANIMATIONS", "Count: 2", REL + "post_stand.anim", REL + "post_swing.anim"]
    return "\n".join(lines) + "\n"


def lean(degrees):
    """A key frame of bone 1: at the joint, turned about y so that its top
    goes towards +x. The quaternion is written vector first, then the
    scalar."""
    half = math.radians(degrees) / 2
    return "0 0 %g 0, %.6f 0 %.6f" % (JOINT, 0.0 - math.sin(half), math.cos(half))


def animation(name, leans):
    frames = len(leans)
    lines = ["MOTIONS", "Rate: 30 Bones: 2",
             "Frames: %d Loop: 1 Start: 0 End: %d Name: %s" % (frames, frames - 1, name),
             "Track: 0 Frames: %d (translation) (orientation)" % frames]
    lines += ["0 0 0 0, 0 0 1"] * frames
    lines.append("Track: 1 Frames: %d (translation) (orientation)" % frames)
    lines += [lean(degrees) for degrees in leans]
    return "\n".join(lines) + "\n"


def write(name, data):
    write_file(OUT, name, data)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("sky.bmp", bmp(64, SKY))
    write("grass.bmp", bmp(64, GRASS))
    write("stone.bmp", bmp(64, STONE))
    write("spark.bmp", bmp(16, SPARK))
    # 8 x 16 quads a half: 256 triangles, so each half's tree splits.
    write("ground_west.mesh", ground(-10.0, 0.0, 8, 16))
    write("ground_east.mesh", ground(0.0, 10.0, 8, 16))
    write("world.scn",
          "# The world section of a small scene, as the level loader hands it on.\n"
          "<World_Info>\n"
          "<Skybox>\n"
          + REL + "sky.bmp\n"
          "<Ground_Textures>\n"
          "Textures: 2\n"
          "0 " + REL + "grass.bmp\n"
          "1 " + REL + "stone.bmp\n"
          "<Ground_Meshes>\n"
          "Meshes: 2\n"
          "0 " + REL + "ground_west.mesh\n"
          "1 " + REL + "ground_east.mesh\n"
          "<Height_Map> not the world's business\n")
    write("crate.bmp", bmp(16, CRATE))
    write("crate.mesh", crate())
    write("post.bmp", bmp(16, POST))
    write("post.animesh", post())
    write("post_stand.anim", animation("stand", [0]))
    write("post_swing.anim", animation("swing", SWING))


if __name__ == "__main__":
    main()
