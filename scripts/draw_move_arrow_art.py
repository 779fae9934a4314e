#!/usr/bin/env python3
"""Draws the direction arrows of the Animation Controls panel's Easy "Move" slider into
resources/bitmaps, each 14 by 14: up (1044 off, 1045 on), left (1046, 1055), down (1056, 1057),
right (1058, 1059), and the centre button for forwards and backwards (1051, 1052). Off is a dark
arrow on the panel grey, on is a lit arrow on a darker, sunk face, so the direction chosen stands
out among the five.

Run from the repository root: scripts/draw_move_arrow_art.py. Needs only the standard library.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_knob_pane_art import disc, ring  # noqa: E402
from draw_resource_art import LIGHT, ROOT, YELLOW, Picture  # noqa: E402

SIZE = 14


def face(on):
    """The raised (off) or sunk (on) square and the ink its symbol is drawn in."""
    p = Picture(SIZE, SIZE, ((110, 110, 110) if on else LIGHT) + (255,))
    light, shadow = ((60, 60, 60), (200, 200, 200)) if on else ((255, 255, 255), (90, 90, 90))
    p.rect(0, 0, SIZE, 1, light)
    p.rect(0, 0, 1, SIZE, light)
    p.rect(0, SIZE - 1, SIZE, SIZE, shadow)
    p.rect(SIZE - 1, 0, SIZE, SIZE, shadow)
    return p, (YELLOW if on else (30, 30, 30))


# The arrowhead pointing up, as polygon points; the other directions turn it.
UP = [(7, 2.5), (11.5, 8), (8.5, 8), (8.5, 11.5), (5.5, 11.5), (5.5, 8), (2.5, 8)]


def arrow(quarter_turns):
    def draw(on):
        p, ink = face(on)
        p.polygon(rotate(UP, quarter_turns), ink)
        return p
    return draw


def rotate(points, quarter_turns):
    """The points turned clockwise about the picture's centre by quarter turns."""
    c = SIZE / 2
    for _ in range(quarter_turns % 4):
        points = [(c - (y - c), c + (x - c)) for x, y in points]
    return points


def depth(on):
    """A ring around a dot: towards and away from the viewer."""
    p, ink = face(on)
    ring(p, 7, 7, 4.5, 1.2, ink)
    disc(p, 7, 7, 1.8, ink)
    return p


# Each picture's drawing, name, and off and on ids.
MOVE_ARROWS = [
    (arrow(0), "move-up", 1044, 1045),
    (arrow(3), "move-left", 1046, 1055),
    (arrow(2), "move-down", 1056, 1057),
    (arrow(1), "move-right", 1058, 1059),
    (depth, "move-depth", 1051, 1052),
]


def main():
    bitmaps = os.path.join(ROOT, "bitmaps")
    for draw, name, off_id, on_id in MOVE_ARROWS:
        draw(False).save(os.path.join(bitmaps, "%d-%s.png" % (off_id, name)))
        draw(True).save(os.path.join(bitmaps, "%d-%s-on.png" % (on_id, name)))


if __name__ == "__main__":
    main()
