#!/usr/bin/env python3
"""Draws the Material Editor's two small buttons into resources/bitmaps, 14 by 14 each.

20638 the material style's options (three slider bars with their knobs), 20639 the same greyed
for a style without options, 20640 the preview texture's size (a checkered texture with a
corner arrow that stands for its size). They sit on the interface grey of the panel.

Run from the repository root: scripts/draw_material_editor_art.py. Needs only the standard
library.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_resource_art import ROOT, Picture  # noqa: E402

INTERFACE = (192, 192, 192)
OUTLINE = (40, 40, 40)
BAR = (110, 110, 110)
KNOB = (235, 190, 40)
GREYED = (150, 150, 150)
GREYED_KNOB = (175, 175, 175)
CHECK_DARK = (70, 90, 150)
CHECK_LIGHT = (230, 230, 230)


def options_button(enabled):
    p = Picture(14, 14, INTERFACE + (255,))
    edge = OUTLINE if enabled else GREYED
    bar = BAR if enabled else GREYED
    knob = KNOB if enabled else GREYED_KNOB
    # Three bars, each with its knob at another place along it.
    for row, at in ((3, 8), (7, 3), (11, 6)):
        p.rect(2, row, 12, row + 1, bar)
        p.rect(at - 1, row - 2, at + 2, row + 3, edge)
        p.rect(at, row - 1, at + 1, row + 2, knob)
    return p


def preview_texture_button():
    p = Picture(14, 14, INTERFACE + (255,))
    # A checkered square of 3-pixel cells inside its frame.
    p.frame(1, 1, 13, 13, OUTLINE)
    for y in range(2, 12):
        for x in range(2, 12):
            light = ((x - 2) // 3 + (y - 2) // 3) % 2 == 0
            p.set(x, y, CHECK_LIGHT if light else CHECK_DARK)
    # The arrow in the lower right corner: the size of the buffer.
    for i in range(4):
        p.set(8 + i, 8 + i, OUTLINE)
    p.rect(9, 11, 12, 12, OUTLINE)
    p.rect(11, 9, 12, 12, OUTLINE)
    return p


def main():
    b = os.path.join(ROOT, "bitmaps")
    options_button(True).save(os.path.join(b, "20638-material-options.png"))
    options_button(False).save(os.path.join(b, "20639-material-options-disabled.png"))
    preview_texture_button().save(os.path.join(b, "20640-material-preview-texture.png"))


if __name__ == "__main__":
    main()
