#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Vantrel's images. Pure Python (zlib only), so it runs on any machine with python3.

- resources/images/: the sixteen 16 x 16 tool bar images, each also at twice the resolution
  (toolbar_NN@2x.png) so the tool bar stays sharp on a screen scaled 2x;
- resources/icons/hicolor/: the program's icon for the desktop's icon theme, a scalable SVG and
  PNGs at 16, 32, 48, 64, 128 and 256 pixels. The window icon is taken from these same files.

With --check it draws everything in memory and compares it with the files in the tree
(pixels, not bytes, so another zlib does not matter); it exits 1 when one differs."""

import math
import os
import struct
import sys
import zlib

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(TOP, "resources", "images")
ICONS = os.path.join(TOP, "resources", "icons", "hicolor")
ICON_SIZES = (16, 32, 48, 64, 128, 256)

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
CLEAR = (0, 0, 0, 0)


def png_bytes(rows):
    """PNG (8-bit RGBA) of a list of rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    return png


def png_rows(data):
    """The rows of a PNG this script wrote (8-bit RGBA, filter 0 on every row), or None."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour) != (8, 6):
                return None
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 4 * width
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        if line[0] != 0:
            return None
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return rows


class Output:
    """Writes the drawn files, or in check mode compares them with the files in the tree."""

    def __init__(self, check):
        self.check = check
        self.differ = []

    def png(self, path, rows):
        if self.check:
            try:
                with open(path, "rb") as f:
                    same = png_rows(f.read()) == rows
            except OSError:
                same = False
            if not same:
                self.differ.append(path)
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png_bytes(rows))

    def text(self, path, text):
        if self.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                self.differ.append(path)
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class Canvas:
    """A square of `size` x `size` logical pixels, stored at `scale` device pixels per logical
    pixel. Pixels, fills and patterns become whole blocks; lines, dots and circles are traced at
    the device resolution, so a drawing at scale 2 has finer diagonals and curves than the same
    drawing at scale 1 enlarged, and the same weight."""

    def __init__(self, size=16, scale=1):
        self.size = size
        self.scale = scale
        self.px = [[CLEAR] * (size * scale) for _ in range(size * scale)]

    def _block(self, dx, dy, c):
        n = self.size * self.scale
        for y in range(max(dy, 0), min(dy + self.scale, n)):
            for x in range(max(dx, 0), min(dx + self.scale, n)):
                self.px[y][x] = c

    def set(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self._block(x * self.scale, y * self.scale, c)

    def dot(self, x, y, c):
        # One logical pixel placed at a fractional position, rounded at the device resolution.
        self._block(round(x * self.scale), round(y * self.scale), c)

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
        steps = max(abs(x1 - x0), abs(y1 - y0), 1) * self.scale
        for i in range(steps + 1):
            self.dot(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, c)

    def hline(self, x0, x1, y, c):
        self.line(x0, y, x1, y, c)

    def circle(self, cx, cy, r, c, filled=False):
        n = self.size * self.scale
        for y in range(n):
            for x in range(n):
                # The device pixel's centre in logical pixel coordinates.
                lx = (x + 0.5) / self.scale - 0.5
                ly = (y + 0.5) / self.scale - 0.5
                d = math.hypot(lx - cx, ly - cy)
                if (filled and d <= r + 0.3) or (not filled and abs(d - r) < 0.55):
                    self.px[y][x] = c

    def pattern(self, x0, y0, rows, c):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == "#":
                    self.set(x0 + dx, y0 + dy, c)


def sheet(c, x0, y0, x1, y1):
    c.fill(x0, y0, x1, y1, WHITE)
    c.rect(x0, y0, x1, y1, BLACK)
    # folded corner
    for i in range(3):
        c.set(x1 - i, y0, CLEAR)
    c.line(x1 - 3, y0, x1, y0 + 3, BLACK)
    c.set(x1 - 3, y0 + 1, BLACK)
    c.set(x1 - 3, y0 + 2, BLACK)
    c.hline(x1 - 3, x1 - 1, y0 + 3, BLACK)


def lines(c, xs, c2=BLACK):
    for i, (x0, x1) in enumerate(xs):
        c.hline(x0, x1, 3 + i * 2, c2)


def images(scale=1):
    result = []
    # 0 blank sheet of paper
    c = Canvas(scale=scale); sheet(c, 3, 1, 12, 14); result.append(c)
    # 1 opening folder with an arrow
    c = Canvas(scale=scale)
    c.fill(1, 5, 11, 13, DARKYELLOW); c.rect(1, 5, 11, 13, BLACK)
    c.fill(2, 4, 5, 4, DARKYELLOW)
    for i in range(5):
        c.hline(3 + i, 14 - i // 2, 9 + i, YELLOW)
    c.line(3, 8, 14, 8, BLACK); c.line(14, 8, 11, 13, BLACK)
    c.line(9, 3, 12, 1, GREEN); c.line(12, 1, 14, 3, GREEN); c.pattern(13, 3, ["###", " # "], GREEN)
    result.append(c)
    # 2 floppy disk
    c = Canvas(scale=scale)
    c.fill(1, 1, 14, 14, NAVY); c.fill(4, 1, 11, 6, WHITE); c.hline(5, 10, 3, GREY)
    c.fill(5, 10, 11, 14, LIGHT); c.fill(9, 11, 10, 13, NAVY); c.rect(1, 1, 14, 14, BLACK)
    result.append(c)
    # 3 printer
    c = Canvas(scale=scale)
    sheet(c, 4, 1, 11, 7)
    c.fill(1, 7, 14, 12, LIGHT); c.rect(1, 7, 14, 12, BLACK); c.set(12, 9, GREEN)
    c.fill(3, 11, 12, 14, WHITE); c.rect(3, 11, 12, 14, BLACK)
    result.append(c)
    # 4 arrow curving back to the left
    c = Canvas(scale=scale)
    for a in range(0, 181, 6):
        r = math.radians(a)
        c.dot(8 + 5 * math.cos(r), 9 - 5 * math.sin(r), BLUE)
        c.dot(8 + 4 * math.cos(r), 9 - 4 * math.sin(r), BLUE)
    c.pattern(1, 8, ["#######", " ##### ", "  ###  ", "   #   "], BLUE)
    result.append(c)
    # 5 scissors
    c = Canvas(scale=scale)
    c.line(5, 1, 10, 10, BLACK); c.line(10, 1, 5, 10, BLACK)
    c.circle(4, 12, 2.2, BLUE); c.circle(11, 12, 2.2, BLUE)
    result.append(c)
    # 6 two overlapping sheets
    c = Canvas(scale=scale)
    c.fill(1, 1, 8, 10, WHITE); c.rect(1, 1, 8, 10, BLACK); lines(c, [(3, 6), (3, 6), (3, 6)])
    c.fill(6, 5, 14, 14, WHITE); c.rect(6, 5, 14, 14, BLACK)
    for y in (7, 9, 11):
        c.hline(8, 12, y, NAVY)
    result.append(c)
    # 7 clipboard with a sheet
    c = Canvas(scale=scale)
    c.fill(1, 2, 11, 14, BROWN); c.rect(1, 2, 11, 14, BLACK)
    c.fill(4, 1, 8, 3, LIGHT); c.rect(4, 1, 8, 3, BLACK)
    c.fill(6, 6, 14, 15, WHITE); c.rect(6, 6, 14, 15, BLACK)
    for y in (8, 10, 12):
        c.hline(8, 12, y, NAVY)
    result.append(c)
    # 8 bold letter B
    c = Canvas(scale=scale)
    c.pattern(4, 2, ["######  ", "##   ## ", "##   ## ", "##  ##  ", "#####   ",
                     "##   ## ", "##    ##", "##    ##", "##   ## ", "######  "], BLACK)
    c.pattern(5, 2, ["#####  ", "#   ## ", "#   ## ", "#  ##  ", "####   ",
                     "#   ## ", "#    ##", "#    ##", "#   ## ", "#####  "], BLACK)
    result.append(c)
    # 9 slanted letter I
    c = Canvas(scale=scale)
    c.pattern(5, 2, ["   #####", "     #  ", "     #  ", "    #   ", "    #   ",
                     "   #    ", "   #    ", "  #     ", "  #     ", "#####   "], BLACK)
    result.append(c)
    # 10 underlined letter U
    c = Canvas(scale=scale)
    c.pattern(3, 1, ["###   ###", " #     # ", " #     # ", " #     # ", " #     # ",
                     " #     # ", " #     # ", "  #   #  ", "   ###   "], BLACK)
    c.fill(2, 13, 13, 14, BLACK)
    result.append(c)
    # 11 lines aligned left, 12 centred lines, 13 lines aligned right
    for kind in ("left", "center", "right"):
        c = Canvas(scale=scale)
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
    c = Canvas(scale=scale)
    for y in (3, 8, 13):
        c.fill(2, y - 1, 3, y, NAVY)
        c.hline(6, 14, y, BLACK)
    result.append(c)
    # 15 small burst of rays
    c = Canvas(scale=scale)
    for a in range(0, 360, 45):
        r = math.radians(a)
        c.line(round(8 + 2 * math.cos(r)), round(8 + 2 * math.sin(r)),
               round(8 + 6.5 * math.cos(r)), round(8 + 6.5 * math.sin(r)),
               ORANGE if a % 90 else RED)
    c.fill(7, 7, 9, 9, YELLOW)
    result.append(c)
    return result


# The program's icon as shapes on a 16 x 16 grid, the one source of every size: a sheet whose
# lines run down to an arrow, a file being followed as it grows. ("rect", x0, y0, x1, y1, colour)
# covers x0 <= x < x1, y0 <= y < y1; ("polygon", points, colour). Later shapes cover earlier ones.
ICON_SHAPES = [
    ("rect", 2, 0, 12, 13, WHITE),
    ("rect", 2, 0, 12, 1, NAVY),
    ("rect", 2, 12, 12, 13, NAVY),
    ("rect", 2, 0, 3, 13, NAVY),
    ("rect", 11, 0, 12, 13, NAVY),
    ("rect", 4, 2, 10, 3, GREY),
    ("rect", 4, 4, 9, 5, GREY),
    ("rect", 4, 6, 10, 7, GREY),
    ("rect", 4, 8, 8, 9, GREY),
    ("rect", 4, 10, 10, 11, RED),
    ("rect", 12, 6, 14, 12, GREEN),
    ("polygon", ((10, 11), (16, 11), (13, 14)), GREEN),
]

# Sub-samples per pixel side for the polygon's edges.
SUBSAMPLES = 8


def inside(points, x, y):
    result = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            result = not result
    return result


def coverage(shape, x0, y0, x1, y1):
    """How much of the square x0..x1, y0..y1 (grid units) the shape covers, 0 to 1."""
    if shape[0] == "rect":
        _, rx0, ry0, rx1, ry1, _ = shape
        w = min(x1, rx1) - max(x0, rx0)
        h = min(y1, ry1) - max(y0, ry0)
        return max(w, 0) * max(h, 0) / ((x1 - x0) * (y1 - y0))
    points = list(shape[1])
    if (x1 <= min(p[0] for p in points) or x0 >= max(p[0] for p in points)
            or y1 <= min(p[1] for p in points) or y0 >= max(p[1] for p in points)):
        return 0.0
    step = (x1 - x0) / SUBSAMPLES
    hits = sum(inside(points, x0 + (i + 0.5) * step, y0 + (j + 0.5) * step)
               for j in range(SUBSAMPLES) for i in range(SUBSAMPLES))
    return hits / (SUBSAMPLES * SUBSAMPLES)


def icon_rows(size):
    """The icon at size x size pixels: each shape laid over the ones before it, edges
    anti-aliased by the share of the pixel they cover."""
    unit = 16 / size
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0.0  # premultiplied
            for shape in ICON_SHAPES:
                k = coverage(shape, x * unit, y * unit, (x + 1) * unit, (y + 1) * unit)
                if k:
                    cr, cg, cb, ca = shape[-1]
                    k *= ca / 255
                    r, g, b, a = (cr * k + r * (1 - k), cg * k + g * (1 - k),
                                  cb * k + b * (1 - k), 255 * k + a * (1 - k))
            if a == 0:
                row.append(CLEAR)
            else:
                row.append((round(r * 255 / a), round(g * 255 / a), round(b * 255 / a), round(a)))
        rows.append(row)
    return rows


def icon_svg():
    def colour(c):
        return "#%02x%02x%02x" % c[:3]

    body = []
    for shape in ICON_SHAPES:
        if shape[0] == "rect":
            _, x0, y0, x1, y1, c = shape
            body.append('  <rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
                        % (x0, y0, x1 - x0, y1 - y0, colour(c)))
        else:
            points = " ".join("%g,%g" % p for p in shape[1])
            body.append('  <polygon points="%s" fill="%s"/>' % (points, colour(shape[2])))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">\n'
            '  <title>Vantrel</title>\n' + "\n".join(body) + "\n</svg>\n")


def main():
    out = Output(check="--check" in sys.argv[1:])
    for scale, suffix in ((1, ""), (2, "@2x")):
        for index, canvas in enumerate(images(scale)):
            out.png(os.path.join(OUT, "toolbar_%02d%s.png" % (index, suffix)), canvas.px)
    for size in ICON_SIZES:
        out.png(os.path.join(ICONS, "%dx%d" % (size, size), "apps", "vantrel.png"), icon_rows(size))
    out.text(os.path.join(ICONS, "scalable", "apps", "vantrel.svg"), icon_svg())
    if out.differ:
        for path in out.differ:
            print("differs from what make-images.py draws: " + os.path.relpath(path, TOP))
        sys.exit(1)


if __name__ == "__main__":
    main()
