#!/usr/bin/env python3
"""Draws the Material Editor's small buttons into resources/bitmaps, 14 by 14 each.

The options button shows the shader lines' settings picture (20638, scripts/draw_material_row_art.py);
beside it this draws 20639, the same raised face greyed for a material style without options,
and 20640, the preview texture's size: a checkered texture on the same face, with a corner mark
for its size.

Run from the repository root: scripts/draw_material_editor_art.py. Needs only the standard
library.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_resource_art import LIGHT, ROOT, Picture  # noqa: E402

INK = (30, 30, 30)
GREYED_INK = (150, 150, 150)
CHECK_DARK = (70, 90, 150)
CHECK_LIGHT = (235, 235, 235)


def raised_face(size, enabled=True):
    """The square button face of the rows' fourteen-pixel buttons."""
    p = Picture(size, size, LIGHT + (255,))
    light = (255, 255, 255) if enabled else (225, 225, 225)
    shadow = (90, 90, 90) if enabled else (160, 160, 160)
    p.rect(0, 0, size, 1, light)
    p.rect(0, 0, 1, size, light)
    p.rect(0, size - 1, size, size, shadow)
    p.rect(size - 1, 0, size, size, shadow)
    return p


def greyed_options_button():
    p = raised_face(14, False)
    for x in (3, 6, 9):
        p.rect(x, 6, x + 2, 8, GREYED_INK)
    return p


def preview_texture_button():
    p = raised_face(14)
    # A checkered square of 3-pixel cells, and the corner that stands for its size.
    for y in range(3, 11):
        for x in range(3, 11):
            light = ((x - 3) // 3 + (y - 3) // 3) % 2 == 0
            p.set(x, y, CHECK_LIGHT if light else CHECK_DARK)
    p.rect(8, 11, 12, 12, INK)
    p.rect(11, 8, 12, 12, INK)
    return p


def main():
    b = os.path.join(ROOT, "bitmaps")
    greyed_options_button().save(os.path.join(b, "20639-material-options-disabled.png"))
    preview_texture_button().save(os.path.join(b, "20640-material-preview-texture.png"))


if __name__ == "__main__":
    main()
