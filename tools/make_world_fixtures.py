#!/ usr / bin / env python3
"""Writes the small world scene used by the world, sky box, ground and particle
tests and by the particle benchmark into tests/graphics/fixtures/world/: a
scene file whose world section names a sky texture, two ground textures and
two ground meshes (the west and east halves of a 20 x 20 square, in the
ground's own x/y plane with z up, as the level stores it), and a particle
texture. Run from anywhere; the files are committed."""
import os

from pnglib import bmp_bytes, write_file

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "graphics", "fixtures", "world")
#Paths inside the scene are relative to the repository root, where the
#tests run.
REL = "tests/graphics/fixtures/world/"

SKY = (40, 80, 230)
GRASS = (30, 200, 40)
STONE = (210, 40, 30)
SPARK = (250, 240, 20)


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


def write(name, data):
    write_file(OUT, name, data)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("sky.bmp", bmp(64, SKY))
    write("grass.bmp", bmp(64, GRASS))
    write("stone.bmp", bmp(64, STONE))
    write("spark.bmp", bmp(16, SPARK))
# 8 x 16 quads a half : 256 triangles, so each half's tree splits.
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


if __name__ == "__main__":
    main()
