#!/usr/bin/env python3
"""Draws the inspector's own pictures: the 21 tree icons (16 x 16, 32-bit
with mask), the pick handle's start icon and the drag cursor (32 x 32,
8 bits per pixel, hot spot 16,16). Run once; the outputs are committed."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
INK = (40, 40, 40)
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[None] * size for _ in range(size)]  # None: transparent

    def dot(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def box(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, c)
            self.dot(x, y1, c)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, c)
            self.dot(x1, y, c)

    def hline(self, x0, x1, y, c):
        self.fill(x0, y, x1, y, c)

    def vline(self, x, y0, y1, c):
        self.fill(x, y0, x, y1, c)

    def disc(self, cx, cy, r, c, ring=False):
        for y in range(self.size):
            for x in range(self.size):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if (ring and (r - 1) ** 2 <= d <= r * r + r) or (not ring and d <= r * r):
                    self.dot(x, y, c)


def window(c, title):
    c.fill(1, 2, 14, 13, WHITE)
    c.box(1, 2, 14, 13, INK)
    c.fill(2, 3, 13, 4, title)


def icon_pictures():
    pics = []

    def new():
        c = Canvas(16)
        pics.append(c)
        return c

    c = new()  # 0 dialog window (#32769)
    window(c, (0, 90, 200)); c.fill(9, 10, 12, 11, (160, 160, 160))
    c = new()  # 1 desktop shell (tray, program manager)
    c.fill(0, 3, 15, 11, (0, 128, 128)); c.box(0, 3, 15, 11, INK); c.fill(0, 12, 15, 14, (0, 0, 160))
    c = new()  # 2 framework (Afx) window
    window(c, (150, 0, 150)); c.fill(3, 6, 7, 11, (255, 200, 0))
    c = new()  # 3 MDI window
    window(c, (0, 120, 0)); c.box(4, 6, 11, 11, INK); c.hline(5, 10, 7, (0, 120, 0))
    c = new()  # 4 tab control
    c.fill(1, 2, 6, 5, (220, 220, 220)); c.box(1, 2, 6, 5, INK); c.box(6, 3, 11, 5, INK)
    c.fill(1, 5, 14, 13, WHITE); c.box(1, 5, 14, 13, INK)
    c = new()  # 5 push button
    c.fill(1, 4, 14, 11, (210, 210, 210)); c.box(1, 4, 14, 11, INK); c.hline(4, 11, 8, INK)
    c = new()  # 6 edit box
    c.fill(1, 4, 14, 11, WHITE); c.box(1, 4, 14, 11, INK); c.vline(4, 6, 9, INK)
    c = new()  # 7 label
    c.hline(2, 13, 5, INK); c.hline(2, 10, 8, INK); c.hline(2, 12, 11, INK)
    c = new()  # 8 list view
    c.fill(1, 1, 14, 14, WHITE); c.box(1, 1, 14, 14, INK)
    for y in (4, 7, 10):
        c.fill(3, y, 4, y + 1, (0, 90, 200)); c.hline(6, 12, y, INK)
    c = new()  # 9 header
    c.fill(0, 5, 15, 10, (210, 210, 210)); c.box(0, 5, 15, 10, INK); c.vline(6, 5, 10, INK); c.vline(11, 5, 10, INK)
    c = new()  # 10 any other window
    window(c, (100, 100, 100))
    c = new()  # 11 radio button
    c.disc(7, 7, 6, WHITE); c.disc(7, 7, 6, INK, ring=True); c.disc(7, 7, 2, INK)
    c = new()  # 12 scroll bar
    c.fill(5, 0, 10, 15, (200, 200, 200)); c.box(5, 0, 10, 15, INK); c.fill(6, 5, 9, 9, (90, 90, 90))
    c = new()  # 13 progress bar
    c.fill(0, 5, 15, 10, WHITE); c.box(0, 5, 15, 10, INK); c.fill(1, 6, 9, 9, (0, 170, 0))
    c = new()  # 14 tree view
    c.vline(3, 2, 12, INK); c.hline(3, 7, 7, INK); c.hline(3, 7, 12, INK)
    c.fill(1, 1, 5, 3, (0, 90, 200)); c.fill(8, 6, 12, 8, (0, 150, 0)); c.fill(8, 11, 12, 13, (0, 150, 0))
    c = new()  # 15 check box
    c.fill(2, 2, 13, 13, WHITE); c.box(2, 2, 13, 13, INK)
    for i in range(4):
        c.dot(4 + i, 7 + i, INK); c.dot(7 + i, 10 - i * 2, INK); c.dot(8 + i, 9 - i * 2, INK)
    c = new()  # 16 status bar
    window(c, (100, 100, 100)); c.fill(2, 11, 13, 12, (180, 180, 180)); c.vline(9, 11, 12, INK)
    c = new()  # 17 combo box
    c.fill(0, 4, 15, 11, WHITE); c.box(0, 4, 15, 11, INK); c.fill(10, 5, 14, 10, (210, 210, 210))
    c.hline(11, 13, 7, INK); c.dot(12, 8, INK)
    c = new()  # 18 group box
    c.box(1, 4, 14, 14, (120, 120, 120)); c.fill(3, 2, 9, 5, (240, 240, 240)); c.hline(3, 9, 4, INK)
    c = new()  # 19 toolbar
    c.fill(0, 4, 15, 11, (220, 220, 220)); c.box(0, 4, 15, 11, INK)
    c.fill(2, 6, 4, 9, (200, 0, 0)); c.fill(6, 6, 8, 9, (0, 150, 0)); c.fill(10, 6, 12, 9, (0, 0, 200))
    c = new()  # 20 list box
    c.fill(1, 1, 14, 14, WHITE); c.box(1, 1, 14, 14, INK); c.fill(2, 5, 13, 7, (0, 90, 200))
    for y in (3, 9, 12):
        c.hline(3, 11, y, INK)
    assert len(pics) == 21
    return pics


def target(size):
    c = Canvas(size)
    mid = size // 2
    r = size // 2 - 2
    c.disc(mid, mid, r, (200, 0, 0), ring=True)
    c.disc(mid, mid, max(1, r // 3), (200, 0, 0), ring=True)
    c.hline(1, size - 2, mid, INK)
    c.vline(mid, 1, size - 2, INK)
    return c


def dib32(c):
    rows = b''
    for y in reversed(range(c.size)):
        for x in range(c.size):
            p = c.px[y][x]
            rows += bytes((p[2], p[1], p[0], 255)) if p else b'\0\0\0\0'
    return rows


def mask_rows(c):
    stride = ((c.size + 31) // 32) * 4
    out = b''
    for y in reversed(range(c.size)):
        bits = bytearray(stride)
        for x in range(c.size):
            if c.px[y][x] is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bytes(bits)
    return out


def header(c, bpp, colours):
    return struct.pack('<IiiHHIIiiII', 40, c.size, c.size * 2, 1, bpp, 0, 0, 0, 0, colours, 0)


def icon_file(c):
    image = header(c, 32, 0) + dib32(c) + mask_rows(c)
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', c.size, c.size, 0, 0, 1, 32, len(image), 22) + image


def cursor_file(c, hot):
    colours = sorted({p for row in c.px for p in row if p} | {(0, 0, 0)})
    index = {p: i for i, p in enumerate(colours)}
    palette = b''.join(bytes((p[2], p[1], p[0], 0)) for p in colours) + b'\0' * 4 * (256 - len(colours))
    rows = b''
    for y in reversed(range(c.size)):
        rows += bytes(index[p] if p else 0 for p in c.px[y])
    image = header(c, 8, 256) + palette + rows + mask_rows(c)
    return (struct.pack('<HHH', 0, 2, 1) +
            struct.pack('<BBBBHHII', c.size, c.size, 0, 0, hot[0], hot[1], len(image), 22) + image)


def main():
    for i, pic in enumerate(icon_pictures()):
        with open(os.path.join(HERE, 'tree_%02d.ico' % i), 'wb') as f:
            f.write(icon_file(pic))
    with open(os.path.join(HERE, 'pick_start.ico'), 'wb') as f:
        f.write(icon_file(target(16)))
    with open(os.path.join(HERE, 'pick_drag.cur'), 'wb') as f:
        f.write(cursor_file(target(32), (16, 16)))


if __name__ == '__main__':
    main()
