#!/usr/bin/env python3
"""Writes resources/listicon.bmp: the 32x32 window icon, a jack-o'-lantern
on a night-blue square, as an uncompressed 24-bit BMP."""
from pnglib import bmp_bytes, out_path

SIZE = 32
NIGHT = (24, 26, 64)
ORANGE = (238, 118, 16)
DARK_ORANGE = (190, 82, 8)
STEM = (60, 110, 30)
GLOW = (255, 220, 90)


def pixel(x, y):
    cx, cy = 15.5, 17.5
    dx, dy = (x - cx) / 13.0, (y - cy) / 11.0
    inside = dx * dx + dy * dy <= 1.0
    if 14 <= x <= 17 and 2 <= y <= 6:
        return STEM
    if not inside:
        return NIGHT
    # Eyes: two triangles; mouth: a band with teeth.
    for ex in (10, 21):
        if 12 <= y <= 15 and abs(x - ex) <= (y - 12):
            return GLOW
    if 20 <= y <= 23 and 8 <= x <= 23 and not (y == 20 and x % 4 == 0):
        return GLOW
    ridge = abs(x - cx) in (4.5, 5.5)
    return DARK_ORANGE if ridge else ORANGE


def main():
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(out_path("resources", "listicon.bmp"), "wb") as f:
        f.write(bmp_bytes(SIZE, SIZE, rows, 24))


if __name__ == "__main__":
    main()
