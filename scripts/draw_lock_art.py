#!/usr/bin/env python3
"""Draws the lock buttons' pictures into resources/bitmaps: a padlock, 11 by 15.

The background chooser's lock: 1651 open (normal) and 1650 closed (on), on the interface grey.
The texture transform editor's proportion lock: 20642 open (normal) and 20641 closed (on), on the
pane grey the editor stands on. The closed lock has a gold body, so the state reads at a glance.

Run from the repository root: scripts/draw_lock_art.py. Needs only the standard library.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_resource_art import ROOT, Picture  # noqa: E402

INTERFACE = (192, 192, 192)
PANE = (127, 127, 127)
OUTLINE = (30, 30, 30)
STEEL = (225, 225, 225)
GOLD = (235, 190, 40)


def padlock(closed, ground):
    p = Picture(11, 15, ground + (255,))
    # The shackle: an arch over the body, its right leg lifted out of the body when open.
    lift = 0 if closed else 2
    top = 1 if closed else 0
    p.rect(3, top, 8, top + 1, OUTLINE)
    p.rect(2, top + 1, 3, 7, OUTLINE)
    p.rect(8, top + 1, 9, 7 - lift, OUTLINE)
    p.set(3, top + 1, OUTLINE)
    p.set(7, top + 1, OUTLINE)
    # The body with its keyhole.
    p.rect(1, 7, 10, 14, OUTLINE)
    p.rect(2, 8, 9, 13, GOLD if closed else STEEL)
    p.rect(5, 9, 6, 12, OUTLINE)
    return p


def main():
    b = os.path.join(ROOT, "bitmaps")
    padlock(True, INTERFACE).save(os.path.join(b, "1650-background-lock-on.png"))
    padlock(False, INTERFACE).save(os.path.join(b, "1651-background-lock.png"))
    padlock(True, PANE).save(os.path.join(b, "20641-proportion-lock-on.png"))
    padlock(False, PANE).save(os.path.join(b, "20642-proportion-lock.png"))


if __name__ == "__main__":
    main()
