#!/usr/bin/env python3
"""Draws the pictures of the rotation and scale editors into resources/bitmaps as PNG files.

Rotation editor, 28110 to 28114: a trackball dial for a control with a 50-pixel label column and
a dial of radius 50, drawn at (40, 0) so that its centre falls on the control's (91, 51): the
whole dial, then the same with the ball, the upright ring, the flat ring or the rim lit.
Scale editor, 28120 to 28124: a box in oblique view for a control 100 by 80, drawn at (-4, 23)
so that its corners fall on the control's corner points: the box, then with the inside, the
horizontal, the vertical or the receding edges lit.

Run from the repository root: scripts/draw_editor_art.py. Needs only the standard library.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_resource_art import ROOT, Picture  # noqa: E402

BACK = (140, 140, 140)
BALL = (186, 186, 186)
LINE = (40, 40, 40)
LIT = (255, 232, 0)
FACE = (228, 228, 228)
TOP = (204, 204, 204)
SIDE = (170, 170, 170)


def ellipse(p, cx, cy, rx, ry, c, width=1.0):
    """The outline of an ellipse, `width` pixels thick."""
    for y in range(p.h):
        for x in range(p.w):
            dx, dy = (x - cx) / rx, (y - cy) / ry
            d = math.hypot(dx, dy)
            if abs(d - 1.0) * min(rx, ry) <= width / 2:
                p.set(x, y, c)


def disc(p, cx, cy, r, c):
    for y in range(p.h):
        for x in range(p.w):
            if math.hypot(x - cx, y - cy) <= r:
                p.set(x, y, c)


def dial(lit):
    """lit: 0 nothing, 1 ball, 2 upright ring, 3 flat ring, 4 rim."""
    r = 50
    p = Picture(104, 104, BACK + (255,))
    cx = cy = 51
    disc(p, cx, cy, r * 0.62, LIT if lit == 1 else BALL)
    ellipse(p, cx, cy, r * 0.45, r, LIT if lit == 2 else LINE, 2.0)
    ellipse(p, cx, cy, r, r * 0.45, LIT if lit == 3 else LINE, 2.0)
    ellipse(p, cx, cy, r - 2, r - 2, LIT if lit == 4 else LINE, 4.0)
    return p


def box(lit):
    """lit: 0 nothing, 1 inside, 2 horizontal, 3 vertical, 4 receding edges."""
    ox, oy = -4, 23  # where the control draws the picture
    corners = [(2, 40), (17, 25), (46, 25), (46, 54), (32, 70), (2, 70), (32, 40)]
    c = [(x - ox, y - oy) for x, y in corners]
    p = Picture(56, 52, BACK + (255,))
    inside = lit == 1
    p.polygon([c[0], c[1], c[2], c[6]], LIT if inside else TOP)
    p.polygon([c[6], c[2], c[3], c[4]], LIT if inside else SIDE)
    p.polygon([c[0], c[6], c[4], c[5]], LIT if inside else FACE)
    edges = {
        2: [(1, 2), (0, 6), (5, 4)],
        3: [(0, 5), (6, 4), (2, 3)],
        4: [(0, 1), (6, 2), (4, 3)],
    }
    for kind, pairs in edges.items():
        for a, b in pairs:
            p.line(*c[a], *c[b], LIT if lit == kind else LINE)
    return p


def main():
    b = os.path.join(ROOT, "bitmaps")
    names = ["dial", "dial-ball", "dial-upright-ring", "dial-flat-ring", "dial-rim"]
    for i, name in enumerate(names):
        dial(i).save(os.path.join(b, f"{28110 + i}-rotation-{name}.png"))
    names = ["box", "box-inside", "box-horizontal", "box-vertical", "box-receding"]
    for i, name in enumerate(names):
        box(i).save(os.path.join(b, f"{28120 + i}-scale-{name}.png"))


if __name__ == "__main__":
    main()
