#!/usr/bin/env python3
"""Draws the pictures of the colour controls into resources/ as PNG files.

Bitmaps: the eyedropper button, 20 by 20 (323 normal, 324 on, 1507 disabled), and the step
arrows of the colour and opacity picker, 14 by 9 on the picker's grey 140 (1170 up, 1171 up
pressed, 1172 down, 1173 down pressed).
Cursors: the dropper (208, its hotspot at the tip, bottom left) and the ring shown over the
picker's saturation/value field (218, its hotspot in the middle).

Run from the repository root: scripts/draw_colour_art.py. Needs only the standard library.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_resource_art import ROOT, Picture  # noqa: E402

BACK = (140, 140, 140)
INK = (30, 30, 30)
GLASS = (235, 235, 235)
BULB = (70, 70, 70)


def dropper_shape(p, ox, oy, glass, bulb, ink):
    """An eyedropper lying from the bottom left (its tip) to the top right (its bulb)."""
    # the glass tube: a thick diagonal with an outline
    tube = [(ox + 1, oy + 17), (ox + 3, oy + 17), (ox + 12, oy + 8), (ox + 10, oy + 6),
            (ox + 1, oy + 15)]
    p.polygon(tube, glass)
    p.line(ox + 1, oy + 17, ox + 1, oy + 15, ink)
    p.line(ox + 1, oy + 15, ox + 10, oy + 6, ink)
    p.line(ox + 3, oy + 17, ox + 12, oy + 8, ink)
    p.line(ox + 1, oy + 17, ox + 3, oy + 17, ink)
    # the collar and the bulb
    p.line(ox + 9, oy + 5, ox + 13, oy + 9, ink)
    p.polygon([(ox + 11, oy + 5), (ox + 15, oy + 1), (ox + 18, oy + 4), (ox + 14, oy + 8)], bulb)


def dropper_button(state):
    p = Picture(20, 20, BACK + (255,))
    if state == "on":
        p.rect(0, 0, 20, 20, (110, 110, 110))
        p.frame(0, 0, 20, 20, (60, 60, 60))
        dropper_shape(p, 1, 1, GLASS, (255, 232, 0), INK)
    elif state == "disabled":
        dropper_shape(p, 0, 0, (170, 170, 170), (120, 120, 120), (110, 110, 110))
    else:
        dropper_shape(p, 0, 0, GLASS, BULB, INK)
    return p


def step_arrow(up, pressed):
    p = Picture(14, 9, BACK + (255,))
    face = (110, 110, 110) if pressed else (200, 200, 200)
    p.rect(0, 0, 14, 9, face)
    p.frame(0, 0, 14, 9, (60, 60, 60))
    ink = (255, 255, 255) if pressed else INK
    if up:
        p.polygon([(7, 2), (11, 7), (3, 7)], ink)
    else:
        p.polygon([(3, 2), (11, 2), (7, 7)], ink)
    return p


def dropper_cursor():
    p = Picture(32, 32)
    dropper_shape(p, 0, 13, (255, 255, 255), (40, 40, 40), (0, 0, 0))
    return p


def ring_cursor():
    p = Picture(32, 32)
    white, black = (255, 255, 255), (0, 0, 0)
    for y in range(32):
        for x in range(32):
            d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
            if 5.0 <= d <= 6.2:
                p.set(x, y, black)
            elif 4.0 <= d < 5.0 or 6.2 < d <= 7.2:
                p.set(x, y, white)
    return p


def main():
    b = os.path.join(ROOT, "bitmaps")
    dropper_button("normal").save(os.path.join(b, "323-dropper.png"))
    dropper_button("on").save(os.path.join(b, "324-dropper-on.png"))
    dropper_button("disabled").save(os.path.join(b, "1507-dropper-disabled.png"))
    step_arrow(True, False).save(os.path.join(b, "1170-step-up.png"))
    step_arrow(True, True).save(os.path.join(b, "1171-step-up-pressed.png"))
    step_arrow(False, False).save(os.path.join(b, "1172-step-down.png"))
    step_arrow(False, True).save(os.path.join(b, "1173-step-down-pressed.png"))

    c = os.path.join(ROOT, "cursors")
    dropper_cursor().save(os.path.join(c, "208-dropper.png"))
    ring_cursor().save(os.path.join(c, "218-colour-ring.png"))


if __name__ == "__main__":
    main()
