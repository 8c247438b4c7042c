#!/usr/bin/env python3
"""Draws the pictures of the tool bar buttons and menu commands, data/icons/commands/<id>.svg.

Each picture is 16 by 16 units, dark strokes with one blue accent, so that it reads at the tool
bars' size in light and dark themes alike. The program takes the icon theme's picture of a
standard name first and one of these where the theme has none (mainwin/commands/command_icons.cpp). Run
after a change: python3 tools/icon_images/make_icons.py
"""
import os

INK = "#303030"
BLUE = "#1f6fb5"
PAPER = "#ffffff"
RED = "#c0392b"


def n(value):
    return format(round(value, 2), "g")


def line(points, color=INK, width=1.2, close=False, fill="none"):
    d = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points) + (" Z" if close else "")
    return (f'<path d="{d}" fill="{fill}" stroke="{color}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def rect(x, y, w, h, color=INK, fill="none", rx=0, width=1.2):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" '
            f'stroke="{color}" stroke-width="{width}"/>')


def circle(cx, cy, r, color=INK, fill="none", width=1.2):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{color}" stroke-width="{width}"/>'


def dot(cx, cy, r=1.3, color=BLUE):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{color}"/>'


def ellipse(cx, cy, rx, ry, angle=0, color=INK):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="none" stroke="{color}" '
            f'stroke-width="1.2" transform="rotate({angle} {cx} {cy})"/>')


def curve(d, color=INK, width=1.2):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def text(x, y, s, size=7, color=INK, weight="bold"):
    return (f'<text x="{x}" y="{y}" font-family="sans-serif" font-size="{size}" '
            f'font-weight="{weight}" fill="{color}" text-anchor="middle">{s}</text>')


def page(fold=True):
    parts = [line([(3, 1.5), (10, 1.5), (13, 4.5), (13, 14.5), (3, 14.5)], close=True, fill=PAPER)]
    if fold:
        parts.append(line([(10, 1.5), (10, 4.5), (13, 4.5)]))
    return parts


def plus(x, y, color=BLUE):
    return line([(x - 2.5, y), (x + 2.5, y)], color, 1.6) + line([(x, y - 2.5), (x, y + 2.5)], color, 1.6)


def arrow_head(x, y, dx, dy, color=INK):
    # a small filled head at (x, y) pointing along (dx, dy)
    nx, ny = -dy, dx
    pts = [(x, y), (x - 3 * dx + 1.8 * nx, y - 3 * dy + 1.8 * ny), (x - 3 * dx - 1.8 * nx, y - 3 * dy - 1.8 * ny)]
    return line(pts, color, 0.8, close=True, fill=color)


def cursor(x, y):
    return line([(x, y), (x, y + 9), (x + 2.5, y + 6.5), (x + 4.5, y + 10), (x + 6, y + 9),
                 (x + 4, y + 5.5), (x + 7, y + 5.5)], close=True, fill=PAPER, width=1)


def cells(x, y, w, h, n):
    parts = [rect(x, y, w, h, fill=PAPER)]
    for i in range(1, n):
        cx = x + w * i / n
        parts.append(line([(cx, y), (cx, y + h)], width=1))
    return parts


ICONS = {
    # documents and files
    "new-marking": page() + [rect(5, 7, 6, 4, BLUE, fill=BLUE), plus(12, 12)],
    "new-drawing": page() + [curve("M5 11 C6 6, 9 12, 11 7", BLUE), plus(12, 12)],
    "new-continuous-strip": cells(1, 6, 14, 5, 4) + [line([(1, 13.5), (15, 13.5)], BLUE, 1.4)],
    "new-label-strip": [rect(1, 3, 14, 10, fill=PAPER)] + cells(2.5, 4.5, 11, 3, 3) + cells(2.5, 8.5, 11, 3, 3),
    "open": [line([(1.5, 4), (6, 4), (7.5, 5.5), (13, 5.5), (13, 13.5), (1.5, 13.5)], close=True, fill="#f3d27a"),
             line([(3.5, 8), (15, 8), (13, 13.5), (1.5, 13.5)], close=True, fill="#f7e3a6")],
    "save": [rect(2, 2, 12, 12, fill=PAPER, rx=1), rect(4.5, 2, 7, 4.5, fill=BLUE, color=BLUE),
             rect(4, 9, 8, 5, fill=PAPER)],
    "print": [rect(4, 1.5, 8, 5, fill=PAPER), rect(1.5, 6, 13, 6, fill="#d0d0d0", rx=1),
              rect(4, 10, 8, 4.5, fill=PAPER), dot(12.5, 8, 0.8)],
    # editing
    "cut": [circle(4.5, 12, 2.2), circle(11.5, 12, 2.2), line([(5.8, 10.3), (11, 2)]),
            line([(10.2, 10.3), (5, 2)])],
    "copy": [rect(2, 2, 8, 9, fill=PAPER), rect(6, 5, 8, 9, fill=PAPER, color=BLUE)],
    "paste": [rect(2.5, 3, 9, 11.5, fill="#e9d3a5", rx=1), rect(5, 1.5, 4, 3, fill=PAPER),
              rect(7, 7, 7, 7.5, fill=PAPER, color=BLUE)],
    "delete": [line([(3, 3), (13, 13)], RED, 2), line([(13, 3), (3, 13)], RED, 2)],
    "undo": [curve("M4 8 C6 3.5, 12 3.5, 13 9"), arrow_head(3.5, 9.5, -0.2, 1)],
    "redo": [curve("M12 8 C10 3.5, 4 3.5, 3 9"), arrow_head(12.5, 9.5, 0.2, 1)],
    "mode-select": [cursor(4, 2.5)],
    "mode-zoom": [circle(6.5, 6.5, 4.3), line([(9.7, 9.7), (14, 14)], INK, 2.2), plus(6.5, 6.5)],
    "mode-edit": [line([(6, 2.5), (10, 2.5)]), line([(6, 13.5), (10, 13.5)]), line([(8, 2.5), (8, 13.5)]),
                  rect(2, 5.5, 12, 5, BLUE, width=1)],
    "zoom-fit": [rect(2, 2, 12, 12, fill=PAPER), arrow_head(4, 4, -0.7, -0.7, BLUE),
                 arrow_head(12, 12, 0.7, 0.7, BLUE), line([(5, 5), (11, 11)], BLUE)],
    "font": [text(6, 12.5, "A", 11), text(12, 13, "a", 7, BLUE)],
    "stretch": [rect(5, 4, 6, 8, BLUE, width=1), line([(1, 8), (4, 8)]), line([(12, 8), (15, 8)]),
                arrow_head(1, 8, -1, 0), arrow_head(15, 8, 1, 0)],
    "squeeze": [rect(6, 4, 4, 8, BLUE, width=1), line([(0.5, 8), (4.5, 8)]), line([(11.5, 8), (15.5, 8)]),
                arrow_head(5, 8, 1, 0), arrow_head(11, 8, -1, 0)],
    "rotate": [curve("M13 8 A5 5 0 1 1 10.5 3.7"), arrow_head(11.5, 2.8, 0.8, 0.5, BLUE),
               text(8, 10.5, "A", 6)],
    "numbering": [text(8, 7, "12", 6.5), text(8, 14.5, "3", 6.5, BLUE)],
    "align-left": [line([(2, 2), (2, 14)], BLUE, 1.4), rect(4, 3.5, 9, 3, fill=PAPER), rect(4, 9.5, 6, 3, fill=PAPER)],
    "align-center": [line([(8, 2), (8, 14)], BLUE, 1.4), rect(3, 3.5, 10, 3, fill="none"), rect(4.5, 9.5, 7, 3, fill="none")],
    "align-right": [line([(14, 2), (14, 14)], BLUE, 1.4), rect(3, 3.5, 9, 3, fill=PAPER), rect(6, 9.5, 6, 3, fill=PAPER)],
    "align-top": [line([(2, 2), (14, 2)], BLUE, 1.4), rect(3.5, 4, 3, 9, fill=PAPER), rect(9.5, 4, 3, 6, fill=PAPER)],
    "align-middle": [line([(2, 8), (14, 8)], BLUE, 1.4), rect(3.5, 3, 3, 10), rect(9.5, 4.5, 3, 7)],
    "align-bottom": [line([(2, 14), (14, 14)], BLUE, 1.4), rect(3.5, 3, 3, 9, fill=PAPER), rect(9.5, 6, 3, 6, fill=PAPER)],
    # drawing tools
    "frame-select": [rect(2, 2, 12, 12, width=1), cursor(8, 6)],
    "line": [line([(2.5, 13.5), (13.5, 2.5)]), dot(2.5, 13.5), dot(13.5, 2.5)],
    "polygon": [line([(2, 12), (5, 3), (10, 6), (14, 2), (13, 13)]), dot(2, 12), dot(13, 13)],
    "rect": [rect(2, 4, 12, 8)],
    "rect-rotated": [line([(3, 9), (8, 2.5), (13.5, 7), (8.5, 13.5)], close=True)],
    "round-rect": [rect(2, 4, 12, 8, rx=3)],
    "circle-diagonal": [circle(8, 8, 5.5), line([(4.1, 11.9), (11.9, 4.1)], BLUE, 1)],
    "circle-radius": [circle(8, 8, 5.5), line([(8, 8), (13.5, 8)], BLUE, 1), dot(8, 8, 1)],
    "circle-diameter": [circle(8, 8, 5.5), line([(2.5, 8), (13.5, 8)], BLUE, 1)],
    "circle-edge": [circle(8, 8, 5.5), dot(2.5, 8), dot(13.5, 8), dot(8, 2.5)],
    "ellipse": [ellipse(8, 8, 6.5, 4)],
    "ellipse-rotated": [ellipse(8, 8, 6.5, 3.5, -35)],
    "bspline": [curve("M2 13 C4 2, 12 2, 14 12"), dot(2, 13), dot(8, 3.5, 1), dot(14, 12)],
    "poly-curve": [curve("M2 12 L6 4 C9 1, 13 6, 10 10 L14 13"), dot(6, 4, 1), dot(10, 10, 1)],
    "vector-text": [text(8, 13, "T", 13), line([(2, 14.5), (14, 14.5)], BLUE, 1)],
    "text-placeholder": [rect(1.5, 3.5, 13, 9, BLUE, width=1), text(8, 11, "ab", 7)],
    "insert-node": [curve("M2 12 C5 3, 11 3, 14 12"), rect(6.5, 3.5, 3, 3, BLUE, fill=BLUE), plus(12.5, 3.5, INK)],
    "delete-node": [curve("M2 12 C5 3, 11 3, 14 12"), rect(6.5, 3.5, 3, 3, RED, fill=RED)],
    "move-object": [line([(8, 1.5), (8, 14.5)]), line([(1.5, 8), (14.5, 8)]), arrow_head(8, 1, 0, -1),
                    arrow_head(8, 15, 0, 1), arrow_head(1, 8, -1, 0), arrow_head(15, 8, 1, 0)],
    "rotate-about-point": [curve("M13 8 A5 5 0 1 1 10.5 3.7"), arrow_head(11.5, 2.8, 0.8, 0.5), dot(8, 8, 1.5)],
    "scale-three-points": [rect(2, 6, 8, 8, width=1), rect(2, 2, 12, 12, BLUE, width=1), dot(2, 14), dot(10, 6), dot(14, 2)],
    "bspline-attributes": [curve("M2 13 C4 2, 12 2, 14 12"), text(11, 15.5, "=", 7, BLUE)],
    "bspline-control": [curve("M2 13 C4 2, 12 2, 14 12"), line([(2, 13), (4, 3), (12, 3), (14, 12)], BLUE, 0.7),
                        dot(4, 3, 1), dot(12, 3, 1)],
    "poly-curve-node": [curve("M2 12 L6 4 C9 1, 13 6, 10 10 L14 13"), rect(4.5, 2.5, 3, 3, BLUE, fill=BLUE)],
    "delete-object": [rect(2, 2, 8, 8, width=1), line([(8, 8), (14, 14)], RED, 1.8), line([(14, 8), (8, 14)], RED, 1.8)],
    "make-group": [rect(1.5, 1.5, 13, 13, BLUE, width=1), rect(3.5, 3.5, 5, 5, fill=PAPER), circle(10.5, 10.5, 2.5)],
    "resolve-group": [rect(1.5, 4.5, 5, 5, fill=PAPER), circle(11, 11, 2.5),
                      line([(8, 2), (8, 14)], BLUE, 1)],
    "lock-object": [rect(3.5, 7, 9, 7, fill=BLUE, color=BLUE, rx=1), curve("M5.5 7 V4.5 A2.5 2.5 0 0 1 10.5 4.5 V7")],
    "object-properties": [rect(2, 2, 12, 12, fill=PAPER, rx=1), line([(4.5, 5.5), (11.5, 5.5)], BLUE),
                          line([(4.5, 8.5), (11.5, 8.5)]), line([(4.5, 11.5), (9, 11.5)])],
    "show-grid": [dot(x, y, 0.8, INK) for x in (3, 8, 13) for y in (3, 8, 13)],
    "use-grid": [dot(x, y, 0.8, INK) for x in (3, 8, 13) for y in (3, 8, 13)]
                + [line([(3, 13), (13, 3)], BLUE, 1.3), dot(3, 13, 1.4), dot(13, 3, 1.4)],
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "icons", "commands")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".svg"):
            os.remove(os.path.join(folder, name))
    for name, parts in sorted(ICONS.items()):
        body = "\n".join("  " + p for p in parts)
        svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
               '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">\n'
               f"{body}\n</svg>\n")
        with open(os.path.join(folder, name + ".svg"), "w") as out:
            out.write(svg)


if __name__ == "__main__":
    main()
