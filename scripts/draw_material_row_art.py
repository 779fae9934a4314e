#!/usr/bin/env python3
"""Draws the pictures of the Material Editor's channel rows and shader entries into
resources/bitmaps:

- 20836, 36 x 32: the thumbnail of a channel that shows nothing, an empty picture frame with a
  plus on the pane grey, telling the user that a click loads a texture map;
- 20644 (add a shader), 20645 (delete), 20649 (move up), 20650 (move down), 15 x 15;
- 20648, 8 x 8: the knot the tree lines of an open row start from;
- 20656, 11 x 20: the mark in the entry's left strip, pointing down to its two shader lines;
- 14 x 14 buttons of a shader line: 20638 settings, 20651 transform, 20837 blur, and the two
  states of invert (20652 off, 20653 on) and repeat (20654, 20655): off is a dark symbol on the
  panel grey, on a lit symbol on a darker, sunk face.

Run from the repository root: scripts/draw_material_row_art.py. Needs only the standard library.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_knob_pane_art import disc, ring  # noqa: E402
from draw_resource_art import LIGHT, ROOT, YELLOW, Picture  # noqa: E402

PANE = (127, 127, 127)
BAND = (179, 179, 179)
INK = (30, 30, 30)


def face(size, on=False, back=LIGHT):
    """A raised (off) or sunk (on) square button and the ink its symbol is drawn in."""
    p = Picture(size, size, ((110, 110, 110) if on else back) + (255,))
    light, shadow = ((60, 60, 60), (200, 200, 200)) if on else ((255, 255, 255), (90, 90, 90))
    p.rect(0, 0, size, 1, light)
    p.rect(0, 0, 1, size, light)
    p.rect(0, size - 1, size, size, shadow)
    p.rect(size - 1, 0, size, size, shadow)
    return p, (YELLOW if on else INK)


def placeholder():
    p = Picture(36, 32, PANE + (255,))
    frame = (200, 200, 200)
    # A dashed frame, a small mountain under a sun, and a plus at its corner.
    for x in range(4, 32):
        if (x // 2) % 2 == 0:
            p.set(x, 4, frame)
            p.set(x, 27, frame)
    for y in range(4, 28):
        if (y // 2) % 2 == 0:
            p.set(4, y, frame)
            p.set(31, y, frame)
    p.polygon([(8, 24), (15, 13), (20, 19), (23, 16), (28, 24)], (90, 90, 90))
    disc(p, 24.5, 10.5, 2.5, (220, 220, 120))
    p.rect(26, 21, 35, 24, (255, 255, 255))
    p.rect(29, 18, 32, 27, (255, 255, 255))
    return p


def add_button():
    p, ink = face(15)
    p.rect(3, 7, 12, 8, ink)
    p.rect(7, 3, 8, 12, ink)
    return p


def delete_button():
    p, ink = face(15)
    for d in range(-1, 1):
        p.line(4, 4 + d, 10, 10 + d, ink)
        p.line(10, 4 + d, 4, 10 + d, ink)
    return p


def move_button(up):
    p, ink = face(15)
    pts = [(7.5, 3.5), (11.5, 8.5), (3.5, 8.5)] if up else [(3.5, 6.5), (11.5, 6.5), (7.5, 11.5)]
    p.polygon(pts, ink)
    stem = (6, 8, 9, 12) if up else (6, 3, 9, 7)
    p.rect(*stem, ink)
    return p


def tree_knot():
    p = Picture(8, 8, PANE + (255,))
    p.rect(1, 1, 7, 7, (0, 0, 0))
    p.rect(2, 2, 6, 6, (230, 230, 230))
    p.rect(3, 3, 5, 5, (0, 0, 0))
    return p


def strip_mark():
    p = Picture(11, 20, PANE + (255,))
    p.rect(5, 1, 6, 13, (40, 40, 40))
    p.polygon([(1.5, 11.5), (9.5, 11.5), (5.5, 18.5)], (40, 40, 40))
    return p


def settings_button():
    p, ink = face(14)
    for x in (3, 6, 9):
        p.rect(x, 6, x + 2, 8, ink)
    return p


def transform_button():
    p, ink = face(14)
    p.rect(6, 2, 8, 12, ink)
    p.rect(2, 6, 12, 8, ink)
    for pts in ([(7, 1), (10, 4), (4, 4)], [(7, 13), (4, 10), (10, 10)],
                [(1, 7), (4, 4), (4, 10)], [(13, 7), (10, 10), (10, 4)]):
        p.polygon(pts, ink)
    return p


def blur_button():
    p, _ = face(14)
    for r, shade in ((5.0, (150, 150, 150)), (3.5, (100, 100, 100)), (2.0, (50, 50, 50))):
        disc(p, 7, 7, r, shade)
    return p


def invert_button(on):
    p, ink = face(14, on)
    ring(p, 7, 7, 4.5, 1.0, ink)
    for y in range(p.h):
        for x in range(7, p.w):
            if (x + 0.5 - 7) ** 2 + (y + 0.5 - 7) ** 2 <= 4.5 ** 2:
                p.set(x, y, ink)
    return p


def repeat_button(on):
    p, ink = face(14, on)
    for x0, y0 in ((3, 3), (7, 3), (3, 7), (7, 7)):
        p.frame(x0, y0, x0 + 5, y0 + 5, ink)
    return p


PICTURES = [
    (placeholder, 20836, "channel-placeholder"),
    (add_button, 20644, "channel-add-shader"),
    (delete_button, 20645, "shader-delete"),
    (tree_knot, 20648, "channel-tree-knot"),
    (lambda: move_button(True), 20649, "shader-move-up"),
    (lambda: move_button(False), 20650, "shader-move-down"),
    (strip_mark, 20656, "shader-strip-mark"),
    (settings_button, 20638, "shader-settings"),
    (transform_button, 20651, "shader-transform"),
    (blur_button, 20837, "shader-blur"),
    (lambda: invert_button(False), 20652, "shader-invert"),
    (lambda: invert_button(True), 20653, "shader-invert-on"),
    (lambda: repeat_button(False), 20654, "shader-repeat"),
    (lambda: repeat_button(True), 20655, "shader-repeat-on"),
]


def main():
    bitmaps = os.path.join(ROOT, "bitmaps")
    for draw, number, name in PICTURES:
        draw().save(os.path.join(bitmaps, "%d-%s.png" % (number, name)))


if __name__ == "__main__":
    main()
