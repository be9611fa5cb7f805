#!/usr/bin/env python3
"""Writes the small yard the player movement tests run in into
tests/game/fixtures/yard/: a 16 x 20 level (x from -8 to 8, y from -10 to
10) with a flat height map, two walls, one item-station spot and one start
location; the drop box stands at the centre, as in every level. Run from
anywhere; the files are committed."""
import os

from pnglib import bmp_bytes as bmp, write_file

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "game", "fixtures", "yard")
# Paths inside the scene are relative to the repository root, where the
# tests run.
REL = "tests/game/fixtures/yard/"
INCH = 39.37


def wall(x0, x1, y0, y1):
    """A box-file entry for the level rectangle [x0, x1] x [y0, y1]. Model
    files flip the level's y, and the corners go row by row."""
    my0, my1 = -y1 * INCH, -y0 * INCH
    mx0, mx1 = x0 * INCH, x1 * INCH
    corners = [(mx0, my0), (mx1, my0), (mx0, my1), (mx1, my1)]
    return "Vertices:\n" + "".join("%.4f %.4f 0\n" % c for c in corners)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Byte 150 everywhere: a flat ground at 150 * 3.183 / 255 - 1.89.
    write("height.bmp", bmp(4, 4, [[150] * 4] * 4, 8))
    write("walls.box",
          "Yard walls\n"
          # Across the north: x -4..4, y 4..5.
          + wall(-4.0, 4.0, 4.0, 5.0)
          # Along the east: x 5..6, y -8..2.
          + wall(5.0, 6.0, -8.0, 2.0))
    # One item-station spot at (-5, -5).
    write("spots.pos", "Station Position: %.4f %.4f 0 \n" % (-5 * INCH, 5 * INCH))
    write("yard.scn",
          "<Dimensions> 20 16\n"
          "<Height_Map> " + REL + "height.bmp\n"
          "<Normal_Hotspots> " + REL + "spots.pos\n"
          "<Start_Locations> 0 -2\n"
          "<Bounding_Boxes> " + REL + "walls.box\n")


def write(name, data):
    write_file(OUT, name, data)


if __name__ == "__main__":
    main()
