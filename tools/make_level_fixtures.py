#!/usr/bin/env python3
"""Writes the small level used by the level tests into tests/game/fixtures/level/:
a scene file with every section (and a sky box and ground part for the
renderer), two position files, a box file, an 8-bit and a 24-bit height map,
a texture and a mesh stand-in. Run from anywhere; the files are committed."""
import os

from pnglib import bmp_bytes as bmp, write_file

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "game", "fixtures", "level")
# Paths inside the scene are relative to the repository root, where the
# tests run.
REL = "tests/game/fixtures/level/"


def write(name, data):
    write_file(OUT, name, data)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Two rows of four samples; bytes 0, 1, 128 and 255 give -1.89, -1.87752,
    # -0.29226 and 1.293.
    write("height.bmp", bmp(4, 2, [[0, 1, 128, 255], [10, 20, 30, 40]], 8))
    # Only the first (red) byte of each pixel counts.
    write("height24.bmp", bmp(2, 1, [[(0, 200, 100), (255, 7, 9)]], 24))
    write("wall.bmp", bmp(2, 2, [[(200, 0, 0), (0, 200, 0)], [(0, 0, 200), (9, 9, 9)]], 24))
    write("wall.mesh", "1\n")

    # Model inches: 393.7 is 10 level units; the second axis flips sign.
    write("spots.pos",
          "Item station spots\n"
          "Node 7 Position: 393.7 -787.4 12 \n"
          "Node 8 Position: 0 0 0 Node 9 Position: -393.7 393.7 0 \n"
          "Position:\n"
          "393.7 393.7 0\n")
    write("nodes.pos",
          "Position: 78.74 -78.74 0 \n"
          "Position: -78.74 78.74 0 \n")
    # A 2 x 4 wall listed row by row, a "Vertices: " with a blank after it
    # (no box), a wall with repeated vertices (dropped) and a second wall.
    write("walls.box",
          "Wall one\n"
          "Vertices:\n"
          "0 0 0\n78.74 0 0\n0 157.48 0\n78.74 157.48 0\n"
          "Vertices: \n"
          "1 2 3\n"
          "Vertices:\n"
          "39.37 39.37 0 39.37 39.37 0 39.37 39.37 0 39.37 39.37 0\n"
          "Vertices:\n"
          "393.7 0 0 472.44 0 0 393.7 78.74 0 472.44 78.74 0\n")

    write("suburb.scn",
          "# A small test level. Words before the first tag are ignored.\n"
          "<Dimensions> 60 40\n"
          "<World_Info>\n"
          "<Skybox>\n"
          "tests/game/fixtures/level/wall.bmp\n"
          "<Ground_Textures>\n"
          "Textures: 1\n"
          "0 " + REL + "wall.bmp\n"
          "<Ground_Meshes>\n"
          "Meshes: 1\n"
          "0 " + REL + "wall.mesh\n"
          "<Height_Map> " + REL + "height.bmp\n"
          "<Object_Textures>\n"
          "3 1 " + REL + "wall.bmp\n"
          "4 0 " + REL + "missing.bmp\n"
          "<Object_Meshes>\n"
          "5 1 " + REL + "wall.mesh\n"
          "6 1 " + REL + "missing.mesh\n"
          "<Level_Objects>\n"
          "3 5 0 0\n"
          "3 5 1 1\n"
          "4 5 0 0\n"
          "<Normal_Hotspots> " + REL + "spots.pos\n"
          "<Tot_Hotspots>\n"
          "12 -8 1.5708 3.1416\n"
          "-12 8 4.7124 0\n"
          "<Start_Locations>\n"
          "1 1 -1 1 1 -1 -1 -1\n"
          "<AI_Nodes> " + REL + "nodes.pos " + REL + "missing.pos\n"
          "<Bounding_Boxes> " + REL + "walls.box\n"
          "<Gag_Hotspots> 5 5 -5 -5\n")


if __name__ == "__main__":
    main()
