#!/usr/bin/env python3
"""Draws the ground of the direction ball into resources/bitmaps: 28102, 45 by 45, a white disc
with a dark rim on the panels' grey. The ball's rendered preview is laid over it, so the disc
fills the picture but for a pixel's margin.

Run from the repository root: scripts/draw_direction_ball_art.py. Needs only the standard library.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_knob_pane_art import PANE, RIM, disc  # noqa: E402
from draw_resource_art import ROOT, Picture  # noqa: E402


def ball_ground():
    p = Picture(45, 45, PANE + (255,))
    disc(p, 22.5, 22.5, 21.5, RIM)
    disc(p, 22.5, 22.5, 20, (255, 255, 255))
    return p


def main():
    ball_ground().save(os.path.join(ROOT, "bitmaps", "28102-direction-ball.png"))


if __name__ == "__main__":
    main()
