#!/usr/bin/env python3
"""Draws the tab buttons of the Animation Controls panel's pose actions into resources/bitmaps:
motion (1182 off, 1183 on), visibility (1184, 1185) and fragmentation (20833, 20834), each
24 by 24; and those of the transition page's path actions, motion (1188, 1189) and visibility
(1190, 1191), with the same symbols. Off is raised and grey with a dark symbol, on is sunk and
darker with the symbol lit, so the row shows which tab is open.

Run from the repository root: scripts/draw_pose_action_tab_art.py. Needs only the standard
library.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_knob_pane_art import disc, ring  # noqa: E402
from draw_resource_art import LIGHT, ROOT, YELLOW, Picture  # noqa: E402

SIZE = 24


def button(on):
    """The raised (off) or sunk (on) face and the ink its symbol is drawn in."""
    face = (110, 110, 110) if on else LIGHT
    p = Picture(SIZE, SIZE, face + (255,))
    light, shadow = ((60, 60, 60), (200, 200, 200)) if on else ((255, 255, 255), (90, 90, 90))
    p.rect(0, 0, SIZE, 1, light)
    p.rect(0, 0, 1, SIZE, light)
    p.rect(0, SIZE - 1, SIZE, SIZE, shadow)
    p.rect(SIZE - 1, 0, SIZE, SIZE, shadow)
    return p, (YELLOW if on else (30, 30, 30))


def lens(cx, cy, half_width, half_height, steps=16):
    """The outline of an eye: two arcs meeting at the corners, as polygon points."""
    top = [(cx - half_width + 2 * half_width * k / steps,
            cy - half_height * math.sin(math.pi * k / steps)) for k in range(steps + 1)]
    bottom = [(x, 2 * cy - y) for x, y in reversed(top[1:-1])]
    return top + bottom


def motion(on):
    """An arc from lower left ending in an arrowhead: objects that move during the pose."""
    p, ink = button(on)
    for k in range(40):
        a = math.pi * (0.95 + 0.45 * k / 39)
        x, y = 15 + 10 * math.cos(a), 19 + 12 * math.sin(a)
        p.rect(int(x), int(y), int(x) + 2, int(y) + 2, ink)
    p.polygon([(13, 3.5), (20, 7.5), (13, 11.5)], ink)
    return p


def visibility(on):
    """An eye: objects that appear, disappear or fade."""
    p, ink = button(on)
    face = p.px[SIZE // 2][SIZE // 2][:3]
    p.polygon(lens(12, 12, 10, 7), ink)
    p.polygon(lens(12, 12, 8, 5), face)
    disc(p, 12, 12, 3.2, ink)
    return p


def fragmentation(on):
    """Three shards of a broken square: objects that fall apart."""
    p, ink = button(on)
    p.polygon([(4, 5), (12, 4), (9, 11), (4, 12)], ink)
    p.polygon([(14, 4), (20, 6), (19, 13), (11, 12)], ink)
    p.polygon([(5, 15), (13, 14), (18, 16), (15, 20), (6, 20)], ink)
    return p


# Each symbol's off and on picture ids.
TAB_BUTTONS = [
    (motion, "pose-motion-tab", 1182, 1183),
    (visibility, "pose-visibility-tab", 1184, 1185),
    (fragmentation, "pose-fragmentation-tab", 20833, 20834),
    (motion, "path-motion-tab", 1188, 1189),
    (visibility, "path-visibility-tab", 1190, 1191),
]


def main():
    bitmaps = os.path.join(ROOT, "bitmaps")
    for draw, name, off_id, on_id in TAB_BUTTONS:
        draw(False).save(os.path.join(bitmaps, "%d-%s.png" % (off_id, name)))
        draw(True).save(os.path.join(bitmaps, "%d-%s-on.png" % (on_id, name)))


if __name__ == "__main__":
    main()
