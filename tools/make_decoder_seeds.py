#!/usr/bin/env python3
"""Writes the seed inputs of the image decoder fuzz targets: a few tiny PNG files (every
colour type the reader takes, each filter, data split over chunks), BMP files (8, 24 and
32 bits) and deflate streams (stored, fixed and dynamic blocks; the first byte of an
inflate seed tells the target how to cut the data into pieces)."""
import os
import struct
import zlib

from pnglib import chunk, write_file

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    write_file(folder, name, data)


def png(width, height, colour, rows, extra=b"", pieces=1):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    assert all(len(r) == 1 + width * channels for r in rows)
    data = zlib.compress(b"".join(rows), 9)
    head = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0))
    # Keep the last deflate byte with the trailer: the reader wants them in one chunk.
    cut = [0] + [2 + (len(data) - 7) * i // pieces for i in range(1, pieces)] + [len(data)]
    idat = b"".join(chunk(b"IDAT", data[a:b]) for a, b in zip(cut, cut[1:]))
    return head + extra + idat + chunk(b"IEND", b"")


def bmp(width, height, bpp, rows, palette=b""):
    row_bytes = (width * bpp // 8 + 3) & ~3
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, 0, 2835, 2835, 0, 0)
    body = b"".join(r.ljust(row_bytes, b"\0") for r in rows)
    return b"BM" + struct.pack("<IHHI", offset + len(body), 0, 0, offset) + info + palette + body


def main():
    write("fuzz_png", "grey.png", png(2, 2, 0, [b"\x00\x10\x20", b"\x02\x01\x01"]))
    write("fuzz_png", "rgb_sub.png", png(2, 1, 2, [b"\x01\x10\x20\x30\x01\x01\x01"]))
    write("fuzz_png", "palette.png", png(3, 1, 3, [b"\x00\x00\x01\x02"],
                                         extra=chunk(b"PLTE", b"\xff\0\0\0\xff\0\0\0\xff")))
    write("fuzz_png", "grey_alpha_avg.png", png(1, 2, 4, [b"\x03\x64\x07", b"\x03\x01\x02"]))
    write("fuzz_png", "rgba_paeth_split.png",
          png(2, 2, 6, [b"\x04" + bytes(range(8)), b"\x04" + bytes(range(8, 16))],
              extra=chunk(b"tEXt", b"Comment\0seed"), pieces=3))

    write("fuzz_bmp", "rgb24.bmp", bmp(3, 2, 24, [bytes(range(9)), bytes(range(9, 18))]))
    write("fuzz_bmp", "rgba32.bmp", bmp(1, 1, 32, [b"\x01\x02\x03\x04"]))
    palette = b"".join(bytes((i, 255 - i, i // 2, 255)) for i in range(256))
    write("fuzz_bmp", "indexed8.bmp", bmp(2, 2, 8, [b"\x00\x01", b"\x02\xff"], palette))

    text = b"porch lark porch lark candy door knock treat " * 8
    write("fuzz_inflate", "stored", b"\xff" + zlib.compress(text, 0)[2:])
    fixed = zlib.compressobj(6, zlib.DEFLATED, -15, 8, zlib.Z_FIXED)
    write("fuzz_inflate", "fixed_pieces", b"\x03" + fixed.compress(text) + fixed.flush() + b"\0\0\0\0")
    write("fuzz_inflate", "dynamic", b"\xf0" + zlib.compress(bytes(range(256)) * 3 + text, 9)[2:])


if __name__ == "__main__":
    main()
