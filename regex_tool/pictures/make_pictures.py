#!/usr/bin/env python3
"""Draws the help tree's three pictures (16 x 16, 24-bit BMP on white): a
folder for a category, a sheet with a pattern line for a sample pattern and
a blue tile with a dot and star for a syntax entry. Run once; the outputs
are committed."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 16
WHITE = (255, 255, 255)
INK = (60, 60, 60)


def canvas():
    return [[WHITE] * SIZE for _ in range(SIZE)]


def fill(px, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = c


def box(px, x0, y0, x1, y1, c):
    fill(px, x0, y0, x1, y0, c)
    fill(px, x0, y1, x1, y1, c)
    fill(px, x0, y0, x0, y1, c)
    fill(px, x1, y0, x1, y1, c)


def category():
    px = canvas()
    gold, dark = (240, 196, 64), (168, 124, 24)
    fill(px, 1, 3, 6, 4, gold)
    fill(px, 1, 5, 14, 13, gold)
    box(px, 1, 5, 14, 13, dark)
    fill(px, 1, 3, 6, 3, dark)
    fill(px, 1, 3, 1, 5, dark)
    fill(px, 6, 3, 6, 4, dark)
    return px


def sample():
    px = canvas()
    green = (24, 140, 72)
    fill(px, 3, 1, 12, 14, WHITE)
    box(px, 3, 1, 12, 14, INK)
    for y in (4, 7, 10):
        fill(px, 5, y, 10, y, green)
    fill(px, 5, 12, 7, 12, green)
    return px


def syntax_entry():
    px = canvas()
    blue, light = (36, 92, 196), (255, 255, 255)
    fill(px, 1, 1, 14, 14, blue)
    # a dot and a star: "." and "*", the two marks every pattern reader knows
    fill(px, 3, 10, 5, 12, light)
    for x, y in ((10, 4), (10, 5), (10, 6), (10, 7), (10, 8), (8, 6), (9, 6), (11, 6), (12, 6),
                 (8, 4), (12, 4), (8, 8), (12, 8), (9, 5), (11, 5), (9, 7), (11, 7)):
        px[y][x] = light
    return px


def write_bmp(path, px):
    row_bytes = SIZE * 3  # 48, already a multiple of four
    pixels = b"".join(bytes(c for (r, g, b) in row for c in (b, g, r)) for row in reversed(px))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    assert len(pixels) == row_bytes * SIZE
    with open(path, "wb") as f:
        f.write(header + info + pixels)


for name, picture in (("help_category", category), ("help_sample", sample),
                      ("help_syntax_entry", syntax_entry)):
    write_bmp(os.path.join(HERE, name + ".bmp"), picture())
