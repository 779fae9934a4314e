#!/usr/bin/env python3
"""Draws the pictures of the Object List's command bar (resources/bitmaps) as PNG files, with the
drawing helpers of draw_resource_art.py. Run from the repository root:
scripts/draw_object_list_art.py.

Each button is 24 x 22: raised on the bar's grey when up, sunk and darker while pressed, with a
small drawing of what it makes or does.
"""

import os

from draw_resource_art import ROOT, Picture

FACE = (191, 191, 191)
PRESSED = (140, 140, 140)
INK = (25, 25, 25)
RED = (180, 30, 30)
BLUE = (40, 80, 170)


def button(pressed):
    p = Picture(24, 22, (PRESSED if pressed else FACE) + (255,))
    light, shadow = ((255, 255, 255), (90, 90, 90)) if not pressed else ((70, 70, 70),
                                                                         (220, 220, 220))
    p.rect(0, 0, 24, 1, light)
    p.rect(0, 0, 1, 22, light)
    p.rect(0, 21, 24, 22, shadow)
    p.rect(23, 0, 24, 22, shadow)
    return p


def thick(p, x0, y0, x1, y1, c):
    p.line(x0, y0, x1, y1, c)
    p.line(x0 + 1, y0, x1 + 1, y1, c)


def delete(p):
    thick(p, 7, 6, 15, 15, RED)
    thick(p, 15, 6, 7, 15, RED)


def boxes(p, nested):
    p.frame(5, 5, 12, 12, INK)
    p.frame(11, 10, 18, 17, INK)
    if nested:
        p.frame(3, 3, 20, 19, BLUE)


def group(p):
    boxes(p, True)


def ungroup(p):
    boxes(p, False)
    for x in range(3, 20, 3):
        p.set(x, 3, BLUE)
        p.set(x, 18, BLUE)


def convert(p):
    p.line(5, 15, 5, 6, INK)
    p.line(5, 15, 9, 15, INK)
    thick(p, 10, 10, 13, 10, BLUE)
    p.set(13, 9, BLUE)
    p.set(13, 11, BLUE)
    p.line(15, 6, 17, 15, INK)
    p.line(17, 15, 19, 6, INK)


def null(p):
    p.line(11, 4, 11, 17, INK)
    p.line(5, 10, 17, 10, INK)
    p.line(7, 6, 15, 14, INK)
    p.line(15, 6, 7, 14, INK)


def lathe(p):
    for y in range(5, 17):
        dx = int(round(5 * (1 - ((y - 11) / 7.0) ** 2)))
        p.set(7 + dx, y, INK)
        p.set(16 - dx, y, INK)
    p.line(11, 3, 11, 18, BLUE)


def primitive(p):
    p.frame(6, 8, 15, 17, INK)
    p.line(6, 8, 9, 5, INK)
    p.line(15, 8, 18, 5, INK)
    p.line(9, 5, 18, 5, INK)
    p.line(18, 5, 18, 14, INK)
    p.line(15, 16, 18, 13, INK)


def text_block(p):
    p.rect(6, 5, 17, 7, INK)
    p.rect(10, 5, 13, 17, INK)


def artwork(p):
    p.line(6, 16, 11, 5, INK)
    p.line(11, 5, 16, 16, INK)
    p.line(8, 12, 14, 12, INK)
    p.rect(18, 5, 19, 17, BLUE)


def import_object(p):
    p.frame(9, 9, 18, 18, INK)
    thick(p, 4, 4, 11, 11, BLUE)
    p.line(11, 8, 11, 11, BLUE)
    p.line(8, 11, 11, 11, BLUE)


# (normal, pressed) bitmap numbers and the drawing, in the bar's order from the right.
COMMAND_BAR = [
    ((1654, 1655), "delete", delete),
    ((20485, 20486), "ungroup", ungroup),
    ((20483, 20484), "group", group),
    ((20622, 20623), "convert-lathe-vector", convert),
    ((20620, 20621), "create-null", null),
    ((20481, 20482), "create-lathe", lathe),
    ((20610, 20611), "create-primitive", primitive),
    ((20612, 20613), "create-text", text_block),
    ((20614, 20615), "open-artwork", artwork),
    ((20616, 20617), "import-object", import_object),
]


def main():
    b = os.path.join(ROOT, "bitmaps")
    for (normal, pressed), name, draw in COMMAND_BAR:
        for number, down in ((normal, False), (pressed, True)):
            p = button(down)
            draw(p)
            suffix = "-pressed" if down else ""
            p.save(os.path.join(b, f"{number}-object-list-{name}{suffix}.png"))


if __name__ == "__main__":
    main()
