#!/usr/bin/env python3
"""Draws the pictures of the direction knob and of the collapsible pane into resources/bitmaps.

Direction knob, 32 by 32: the dial and the disabled dial, 28130 and 28131, and the alternate set
20602 and 20603 (a lighter face with a ring of marks). The knob draws the picture with its corner
4 pixels inside the dial's square, so a dial of radius 20 falls on the picture's centre.
Pane twirls, 10 by 10: a right-pointing triangle (closed) and a down-pointing one (open), on the
pane's grey for the boxed style (20636, 20637) and on the interface grey for the plain style
(1073, 1075).

Run from the repository root: scripts/draw_knob_pane_art.py. Needs only the standard library.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_resource_art import ROOT, Picture  # noqa: E402

PANE = (127, 127, 127)
INTERFACE = (192, 192, 192)
RIM = (40, 40, 40)
MARK = (30, 30, 30)


def disc(p, cx, cy, r, c):
    for y in range(p.h):
        for x in range(p.w):
            if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r:
                p.set(x, y, c)


def ring(p, cx, cy, r, width, c):
    for y in range(p.h):
        for x in range(p.w):
            if abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r) <= width / 2:
                p.set(x, y, c)


def dial(face, disabled, marks):
    """A round dial of radius 15 with marks at the quarter turns (or every eighth of a turn)."""
    p = Picture(32, 32, PANE + (255,))
    rim = (110, 110, 110) if disabled else RIM
    disc(p, 16, 16, 15, rim)
    disc(p, 16, 16, 13.5, face)
    if not disabled:
        for k in range(marks):
            a = 2 * math.pi * k / marks
            for t in (11.0, 12.0, 13.0):
                p.set(int(16 + t * math.sin(a)), int(16 - t * math.cos(a)), MARK)
    return p


def twirl(open_, back):
    p = Picture(10, 10, back + (255,))
    if open_:
        p.polygon([(1, 2), (9, 2), (5, 8)], (0, 0, 0))
    else:
        p.polygon([(2, 1), (8, 5), (2, 9)], (0, 0, 0))
    return p


def main():
    b = os.path.join(ROOT, "bitmaps")
    dial((200, 200, 200), False, 4).save(os.path.join(b, "28130-direction-knob.png"))
    dial((170, 170, 170), True, 4).save(os.path.join(b, "28131-direction-knob-disabled.png"))
    dial((232, 226, 208), False, 8).save(os.path.join(b, "20602-direction-knob-alternate.png"))
    dial((190, 186, 176), True, 8).save(
        os.path.join(b, "20603-direction-knob-alternate-disabled.png"))
    twirl(False, PANE).save(os.path.join(b, "20636-pane-twirl-closed.png"))
    twirl(True, PANE).save(os.path.join(b, "20637-pane-twirl-open.png"))
    twirl(False, INTERFACE).save(os.path.join(b, "1073-twirl-closed.png"))
    twirl(True, INTERFACE).save(os.path.join(b, "1075-twirl-open.png"))


if __name__ == "__main__":
    main()
