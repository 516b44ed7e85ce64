#!/usr/bin/env python3
"""Draws Vantrel's sixteen 16 x 16 tool bar images and its window icon as PNG files under
resources/images/. Pure Python (zlib only), so it runs on any machine with python3."""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
LIGHT = (192, 192, 192, 255)
NAVY = (0, 0, 128, 255)
BLUE = (0, 64, 200, 255)
YELLOW = (255, 214, 64, 255)
DARKYELLOW = (176, 128, 0, 255)
GREEN = (0, 144, 0, 255)
BROWN = (150, 90, 30, 255)
RED = (208, 0, 0, 255)
ORANGE = (255, 160, 0, 255)


class Canvas:
    def __init__(self, size=16):
        self.size = size
        self.px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def set(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def hline(self, x0, x1, y, c):
        self.line(x0, y, x1, y, c)

    def circle(self, cx, cy, r, c, filled=False):
        for y in range(self.size):
            for x in range(self.size):
                d = math.hypot(x - cx, y - cy)
                if (filled and d <= r + 0.3) or (not filled and abs(d - r) < 0.55):
                    self.set(x, y, c)

    def pattern(self, x0, y0, rows, c):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == "#":
                    self.set(x0 + dx, y0 + dy, c)

    def save(self, name):
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9))
        png += chunk(b"IEND", b"")
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png)


def sheet(c, x0, y0, x1, y1):
    c.fill(x0, y0, x1, y1, WHITE)
    c.rect(x0, y0, x1, y1, BLACK)
    # folded corner
    for i in range(3):
        c.set(x1 - i, y0, (0, 0, 0, 0))
    c.line(x1 - 3, y0, x1, y0 + 3, BLACK)
    c.set(x1 - 3, y0 + 1, BLACK)
    c.set(x1 - 3, y0 + 2, BLACK)
    c.hline(x1 - 3, x1 - 1, y0 + 3, BLACK)


def lines(c, xs, c2=BLACK):
    for i, (x0, x1) in enumerate(xs):
        c.hline(x0, x1, 3 + i * 2, c2)


def images():
    result = []
    # 0 blank sheet of paper
    c = Canvas(); sheet(c, 3, 1, 12, 14); result.append(c)
    # 1 opening folder with an arrow
    c = Canvas()
    c.fill(1, 5, 11, 13, DARKYELLOW); c.rect(1, 5, 11, 13, BLACK)
    c.fill(2, 4, 5, 4, DARKYELLOW)
    for i in range(5):
        c.hline(3 + i, 14 - i // 2, 9 + i, YELLOW)
    c.line(3, 8, 14, 8, BLACK); c.line(14, 8, 11, 13, BLACK)
    c.line(9, 3, 12, 1, GREEN); c.line(12, 1, 14, 3, GREEN); c.pattern(13, 3, ["###", " # "], GREEN)
    result.append(c)
    # 2 floppy disk
    c = Canvas()
    c.fill(1, 1, 14, 14, NAVY); c.fill(4, 1, 11, 6, WHITE); c.hline(5, 10, 3, GREY)
    c.fill(5, 10, 11, 14, LIGHT); c.fill(9, 11, 10, 13, NAVY); c.rect(1, 1, 14, 14, BLACK)
    result.append(c)
    # 3 printer
    c = Canvas()
    sheet(c, 4, 1, 11, 7)
    c.fill(1, 7, 14, 12, LIGHT); c.rect(1, 7, 14, 12, BLACK); c.set(12, 9, GREEN)
    c.fill(3, 11, 12, 14, WHITE); c.rect(3, 11, 12, 14, BLACK)
    result.append(c)
    # 4 arrow curving back to the left
    c = Canvas()
    for a in range(0, 181, 6):
        r = math.radians(a)
        c.set(round(8 + 5 * math.cos(r)), round(9 - 5 * math.sin(r)), BLUE)
        c.set(round(8 + 4 * math.cos(r)), round(9 - 4 * math.sin(r)), BLUE)
    c.pattern(1, 8, ["#######", " ##### ", "  ###  ", "   #   "], BLUE)
    result.append(c)
    # 5 scissors
    c = Canvas()
    c.line(5, 1, 10, 10, BLACK); c.line(10, 1, 5, 10, BLACK)
    c.circle(4, 12, 2.2, BLUE); c.circle(11, 12, 2.2, BLUE)
    result.append(c)
    # 6 two overlapping sheets
    c = Canvas()
    c.fill(1, 1, 8, 10, WHITE); c.rect(1, 1, 8, 10, BLACK); lines(c, [(3, 6), (3, 6), (3, 6)])
    c.fill(6, 5, 14, 14, WHITE); c.rect(6, 5, 14, 14, BLACK)
    for y in (7, 9, 11):
        c.hline(8, 12, y, NAVY)
    result.append(c)
    # 7 clipboard with a sheet
    c = Canvas()
    c.fill(1, 2, 11, 14, BROWN); c.rect(1, 2, 11, 14, BLACK)
    c.fill(4, 1, 8, 3, LIGHT); c.rect(4, 1, 8, 3, BLACK)
    c.fill(6, 6, 14, 15, WHITE); c.rect(6, 6, 14, 15, BLACK)
    for y in (8, 10, 12):
        c.hline(8, 12, y, NAVY)
    result.append(c)
    # 8 bold letter B
    c = Canvas()
    c.pattern(4, 2, ["######  ", "##   ## ", "##   ## ", "##  ##  ", "#####   ",
                     "##   ## ", "##    ##", "##    ##", "##   ## ", "######  "], BLACK)
    c.pattern(5, 2, ["#####  ", "#   ## ", "#   ## ", "#  ##  ", "####   ",
                     "#   ## ", "#    ##", "#    ##", "#   ## ", "#####  "], BLACK)
    result.append(c)
    # 9 slanted letter I
    c = Canvas()
    c.pattern(5, 2, ["   #####", "     #  ", "     #  ", "    #   ", "    #   ",
                     "   #    ", "   #    ", "  #     ", "  #     ", "#####   "], BLACK)
    result.append(c)
    # 10 underlined letter U
    c = Canvas()
    c.pattern(3, 1, ["###   ###", " #     # ", " #     # ", " #     # ", " #     # ",
                     " #     # ", " #     # ", "  #   #  ", "   ###   "], BLACK)
    c.fill(2, 13, 13, 14, BLACK)
    result.append(c)
    # 11 lines aligned left, 12 centred lines, 13 lines aligned right
    for kind in ("left", "center", "right"):
        c = Canvas()
        for i, w in enumerate((12, 8, 12, 8, 12, 8)):
            if kind == "left":
                x0 = 2
            elif kind == "center":
                x0 = 2 + (12 - w) // 2
            else:
                x0 = 14 - w
            c.hline(x0, x0 + w - 1, 2 + i * 2, BLACK)
        result.append(c)
    # 14 bulleted list
    c = Canvas()
    for y in (3, 8, 13):
        c.fill(2, y - 1, 3, y, NAVY)
        c.hline(6, 14, y, BLACK)
    result.append(c)
    # 15 small burst of rays
    c = Canvas()
    for a in range(0, 360, 45):
        r = math.radians(a)
        c.line(round(8 + 2 * math.cos(r)), round(8 + 2 * math.sin(r)),
               round(8 + 6.5 * math.cos(r)), round(8 + 6.5 * math.sin(r)),
               ORANGE if a % 90 else RED)
    c.fill(7, 7, 9, 9, YELLOW)
    result.append(c)
    return result


def icon():
    # A sheet whose lines run down to an arrow: a file being followed as it grows.
    c = Canvas()
    c.fill(2, 0, 11, 12, WHITE); c.rect(2, 0, 11, 12, NAVY)
    for y, (x0, x1) in zip((2, 4, 6, 8), ((4, 9), (4, 8), (4, 9), (4, 7))):
        c.hline(x0, x1, y, GREY)
    c.hline(4, 9, 10, RED)
    c.fill(12, 6, 13, 11, GREEN)
    c.pattern(10, 11, ["######", " #### ", "  ##  "], GREEN)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for index, canvas in enumerate(images()):
        canvas.save("toolbar_%02d.png" % index)
    icon().save("vantrel.png")


if __name__ == "__main__":
    main()
