#!/usr/bin/env python3
"""Writes the program's cursor images, data/cursors/<id>.xpm: 32 by 32 pixels, black strokes with a
white rim on a transparent ground, the hot spot in the XPM values line. Run it by hand after a
change and commit what it writes; the build only compiles the files in."""

import math
import os
import sys

SIZE = 32
BLACK, WHITE, CLEAR = "#", ".", " "

# Digits of the tool cursors, 3 by 5 pixels.
DIGITS = {
    "1": ["010", "110", "010", "010", "111"],
    "2": ["110", "001", "010", "100", "111"],
}


class Canvas:
    def __init__(self):
        self.ink = [[False] * SIZE for _ in range(SIZE)]

    def dot(self, x, y):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.ink[y][x] = True

    def line(self, x0, y0, x1, y1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1) * 2
        for i in range(int(steps) + 1):
            t = i / steps
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    def polyline(self, points, closed=False):
        pts = points + [points[0]] if closed else points
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            self.line(x0, y0, x1, y1)

    def ellipse(self, cx, cy, rx, ry, degrees=0.0):
        a = math.radians(degrees)
        pts = []
        for i in range(96):
            t = 2 * math.pi * i / 96
            x, y = rx * math.cos(t), ry * math.sin(t)
            pts.append((cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)))
        self.polyline(pts, closed=True)

    def fill(self, points):
        # Even-odd scan fill through pixel centres, then the outline.
        for y in range(SIZE):
            cy = y + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for left, right in zip(xs[::2], xs[1::2]):
                for x in range(int(math.ceil(left - 0.5)), int(math.floor(right - 0.5)) + 1):
                    self.dot(x, y)
        self.polyline(points, closed=True)

    def digit(self, x, y, d, scale=1):
        for row, bits in enumerate(DIGITS[d]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            self.dot(x + col * scale + sx, y + row * scale + sy)

    def pixels(self):
        # Black ink with a white rim one pixel wide, so that the cursor shows on any ground.
        out = [[CLEAR] * SIZE for _ in range(SIZE)]
        for y in range(SIZE):
            for x in range(SIZE):
                if self.ink[y][x]:
                    out[y][x] = BLACK
                    continue
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        nx, ny = x + dx, y + dy
                        if 0 <= nx < SIZE and 0 <= ny < SIZE and self.ink[ny][nx]:
                            out[y][x] = WHITE
        return ["".join(row) for row in out]


def write(folder, cid, canvas, hot, name):
    lines = canvas.pixels()
    with open(os.path.join(folder, f"{cid}.xpm"), "w", encoding="ascii") as f:
        f.write("/* XPM */\n")
        f.write(f"/* cursor {cid}: {name} */\n")
        f.write(f"static const char *cursor_{cid}[] = {{\n")
        f.write(f'"{SIZE} {SIZE} 3 1 {hot[0]} {hot[1]}",\n')
        f.write(f'"{CLEAR} c None",\n"{BLACK} c #000000",\n"{WHITE} c #FFFFFF",\n')
        f.write(",\n".join(f'"{row}"' for row in lines))
        f.write("\n};\n")


def arrow(c, x=0, y=0):
    c.fill([(x, y), (x, y + 16), (x + 4, y + 12), (x + 7, y + 18), (x + 9, y + 17), (x + 6, y + 11),
            (x + 11, y + 11)])


def crosshair(c, cx=7, cy=7, arm=7):
    c.line(cx - arm, cy, cx - 2, cy)
    c.line(cx + 2, cy, cx + arm, cy)
    c.line(cx, cy - arm, cx, cy - 2)
    c.line(cx, cy + 2, cx, cy + arm)


# The shapes beside the cross-hair of the drawing tools, in the square 16..30.
def sym_line(c): c.line(17, 29, 29, 17)
def sym_circle(c): c.ellipse(23, 23, 6, 6)
def sym_tilted_ellipse(c): c.ellipse(23, 23, 7.5, 3.5, -45)
def sym_ellipse(c): c.ellipse(23, 23, 7, 4)
def sym_polyline(c): c.polyline([(17, 29), (20, 18), (25, 26), (29, 17)])
def sym_curve(c):
    c.polyline([(17 + i * 0.5, 23 - 5 * math.sin(i * math.pi / 12)) for i in range(25)])
def sym_tilted_square(c): c.polyline([(23, 16), (30, 23), (23, 30), (16, 23)], closed=True)
def sym_rectangle(c): c.polyline([(17, 19), (29, 19), (29, 28), (17, 28)], closed=True)
def sym_bell(c):
    c.polyline([(16 + i * 0.5, 29 - 11 * math.exp(-((i - 14) / 5.0) ** 2)) for i in range(29)])
def sym_letter_t(c):
    for dy in (0, 1):
        c.line(17, 18 + dy, 29, 18 + dy)
    for dx in (0, 1):
        c.line(22 + dx, 18, 22 + dx, 29)


TOOL_FAMILY = [  # resource 300 + n: digit and shape
    ("1", sym_line, "line"), ("2", sym_line, "line"),
    ("1", sym_circle, "circle"), ("2", sym_circle, "circle"),
    ("1", sym_tilted_ellipse, "tilted ellipse"), ("2", sym_tilted_ellipse, "tilted ellipse"),
    ("1", sym_ellipse, "axis-parallel ellipse"), ("2", sym_ellipse, "axis-parallel ellipse"),
    ("1", sym_polyline, "polyline"), ("2", sym_polyline, "polyline"),
    ("1", sym_curve, "curve"), ("2", sym_curve, "curve"),
    ("1", sym_tilted_square, "tilted square"), ("2", sym_tilted_square, "tilted square"),
    ("1", sym_rectangle, "rectangle"), ("2", sym_rectangle, "rectangle"),
    ("1", sym_bell, "bell-shaped curve"), ("2", sym_bell, "bell-shaped curve"),
    ("1", sym_letter_t, "letter T"), ("2", sym_letter_t, "letter T"),
]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "data", "cursors")
    os.makedirs(folder, exist_ok=True)

    c = Canvas()  # zoom: a magnifying glass with a plus, hot spot in the lens
    c.ellipse(11, 11, 8, 8)
    c.line(11, 7, 11, 15)
    c.line(7, 11, 15, 11)
    for d in (0, 1, 2):
        c.line(17 + d, 18, 26 + d, 27)
    write(folder, 200, c, (11, 11), "zoom, a magnifying glass")

    c = Canvas()  # text editing: an I-beam
    c.line(13, 4, 19, 4)
    c.line(16, 5, 16, 27)
    c.line(13, 28, 19, 28)
    write(folder, 202, c, (16, 16), "text editing, an I-beam")

    c = Canvas()  # placing: an arrow with a small frame
    arrow(c)
    c.polyline([(14, 16), (28, 16), (28, 26), (14, 26)], closed=True)
    c.line(17, 21, 25, 21)
    write(folder, 203, c, (0, 0), "placing, an arrow with a frame")

    c = Canvas()  # panning: four arrows
    c.line(16, 3, 16, 29)
    c.line(3, 16, 29, 16)
    for (x, y, dx, dy) in ((16, 3, 1, 1), (16, 29, 1, -1), (3, 16, 1, 1), (29, 16, -1, 1)):
        if x == 16:
            c.line(x, y, x - 4 * dx, y + 4 * dy)
            c.line(x, y, x + 4 * dx, y + 4 * dy)
        else:
            c.line(x, y, x + 4 * dx, y - 4 * dy)
            c.line(x, y, x + 4 * dx, y + 4 * dy)
    write(folder, 205, c, (16, 16), "panning, four arrows")

    c = Canvas()  # cross-hair
    crosshair(c, 15, 15, 12)
    write(folder, 206, c, (15, 15), "cross-hair")

    c = Canvas()  # diagonal cross
    c.line(6, 6, 24, 24)
    c.line(6, 24, 24, 6)
    c.line(7, 6, 24, 23)
    c.line(7, 24, 24, 7)
    write(folder, 207, c, (15, 15), "diagonal cross")

    c = Canvas()  # no entry: a circle with a bar
    c.ellipse(15, 15, 11, 11)
    c.ellipse(15, 15, 10, 10)
    c.line(8, 22, 22, 8)
    c.line(8, 23, 23, 8)
    write(folder, 208, c, (15, 15), "no entry, a crossed-out circle")

    c = Canvas()  # moving: an arrow with four small arrows
    arrow(c)
    c.line(21, 14, 21, 28)
    c.line(14, 21, 28, 21)
    c.line(21, 14, 19, 16); c.line(21, 14, 23, 16)
    c.line(21, 28, 19, 26); c.line(21, 28, 23, 26)
    c.line(14, 21, 16, 19); c.line(14, 21, 16, 23)
    c.line(28, 21, 26, 19); c.line(28, 21, 26, 23)
    write(folder, 210, c, (0, 0), "moving, an arrow with four arrows")

    c = Canvas()  # copying: an arrow with a plus
    arrow(c)
    c.polyline([(15, 15), (27, 15), (27, 27), (15, 27)], closed=True)
    c.line(21, 18, 21, 24)
    c.line(18, 21, 24, 21)
    write(folder, 211, c, (0, 0), "copying, an arrow with a plus")

    c = Canvas()  # rotating: a circular arrow
    c.polyline([(15 + 10 * math.cos(math.radians(a)), 15 + 10 * math.sin(math.radians(a)))
                for a in range(-60, 241, 10)])
    end = (15 + 10 * math.cos(math.radians(-60)), 15 + 10 * math.sin(math.radians(-60)))
    c.line(end[0], end[1], end[0] - 5, end[1])
    c.line(end[0], end[1], end[0] + 1, end[1] + 5)
    c.line(13, 15, 17, 15)
    c.line(15, 13, 15, 17)
    write(folder, 212, c, (15, 15), "rotating, a circular arrow")

    for n, (digit, symbol, name) in enumerate(TOOL_FAMILY):
        c = Canvas()
        crosshair(c)
        c.digit(18, 2, digit, 2)
        symbol(c)
        write(folder, 300 + n, c, (7, 7), f"cross-hair, digit {digit}, {name}")

    c = Canvas()  # deleting: a circle with a cross and an arrow, hot spot in the circle
    c.ellipse(8, 8, 7, 7)
    c.line(5, 5, 11, 11)
    c.line(5, 11, 11, 5)
    arrow(c, 14, 14)
    write(folder, 320, c, (8, 8), "deleting, a circle with a cross and an arrow")


if __name__ == "__main__":
    main()
