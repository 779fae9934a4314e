#!/usr/bin/env python3
"""Draws the pictures of the swatch bins and the Material Docks into resources/bitmaps:

- 1194, 16 by 16: the badge of a swatch missing texture maps, a grey square with a question mark;
- 20828, 15 by 15: the bins' and the docks' delete button, a small bin with a lid;
- 28101, 50 by 50: an empty dock, a shaded grey ball on the dark grey of an empty swatch;
- 185, 181, 182, 183, 184, 180, 13 by 13: the number badges of docks 1 to 6, a digit on green.

Run from the repository root: scripts/draw_swatch_art.py. Needs only the standard library.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_resource_art import ROOT, Picture  # noqa: E402

EMPTY_GREY = (109, 109, 109)
INTERFACE = (192, 192, 192)
BADGE_GREEN = (40, 170, 60)

# The digits 1 to 6, 3 by 5 dots.
DIGITS = {
    1: [".#.", "##.", ".#.", ".#.", "###"], 2: ["##.", "..#", ".#.", "#..", "###"],
    3: ["##.", "..#", ".#.", "..#", "##."], 4: ["#.#", "#.#", "###", "..#", "..#"],
    5: ["###", "#..", "##.", "..#", "##."], 6: [".##", "#..", "###", "#.#", "###"],
}
QUESTION = [".##.", "#..#", "...#", "..#.", ".#..", ".#..", "....", ".#.."]


def dots(p, rows, x0, y0, cell, colour):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                p.rect(x0 + x * cell, y0 + y * cell, x0 + (x + 1) * cell, y0 + (y + 1) * cell,
                       colour)


def missing_maps_badge():
    p = Picture(16, 16, (150, 150, 150, 255))
    p.frame(0, 0, 16, 16, (60, 60, 60))
    dots(p, QUESTION, 4, 0, 2, (255, 255, 255))
    return p


def delete_button():
    p = Picture(15, 15, INTERFACE + (255,))
    ink = (40, 40, 40)
    p.rect(3, 3, 12, 4, ink)          # the lid
    p.rect(6, 2, 9, 3, ink)           # its handle
    p.frame(4, 5, 11, 14, ink)        # the bin
    for x in (6, 8):
        p.rect(x, 6, x + 1, 13, ink)  # its ribs
    return p


def empty_dock():
    p = Picture(50, 50, EMPTY_GREY + (255,))
    cx = cy = 25.0
    radius = 21.0
    for y in range(50):
        for x in range(50):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > radius:
                continue
            # Lit from the upper left, as the material balls are.
            nz = math.sqrt(max(0.0, 1 - (d / radius) ** 2))
            light = max(0.0, (-dx - dy) / (radius * 1.414) * 0.6 + nz * 0.7)
            v = int(70 + 150 * min(1.0, light))
            p.set(x, y, (v, v, v))
    return p


def dock_badge(number):
    p = Picture(13, 13, BADGE_GREEN + (255,))
    p.frame(0, 0, 13, 13, (20, 90, 30))
    dots(p, DIGITS[number], 3, 1, 2, (255, 255, 255))
    return p


def main():
    bitmaps = os.path.join(ROOT, "bitmaps")
    missing_maps_badge().save(os.path.join(bitmaps, "1194-swatch-missing-maps.png"))
    delete_button().save(os.path.join(bitmaps, "20828-swatch-delete.png"))
    empty_dock().save(os.path.join(bitmaps, "28101-empty-dock.png"))
    for number, bitmap in zip(range(1, 7), (185, 181, 182, 183, 184, 180)):
        dock_badge(number).save(os.path.join(bitmaps, f"{bitmap}-dock-badge-{number}.png"))


if __name__ == "__main__":
    main()
