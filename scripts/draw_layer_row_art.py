#!/usr/bin/env python3
"""Draws the layer rows' pictures of resources/bitmaps (the toggles, the expand triangle, the
render status marks and the render-item buttons) as PNG files, with the drawing helpers of
draw_resource_art.py. Run from the repository root: scripts/draw_layer_row_art.py.

Toggles come in pairs: the off picture is the same drawing, faint, so that a column of them reads
at a glance. Every picture is opaque on the rows' icon grey.
"""

import math
import os

from draw_resource_art import ROOT, Picture

BACK = (170, 170, 170, 255)
INK = (20, 20, 20)
FAINT = (135, 135, 135)
PENCIL = (200, 120, 20)


def base(w=20, h=20):
    return Picture(w, h, BACK)


def ellipse(p, cx, cy, rx, ry, c, ring=0.0):
    """Fills the ellipse, or with ring > 0 only its rim of that thickness."""
    for y in range(p.h):
        for x in range(p.w):
            d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
            if d <= 1.0 and (ring <= 0 or d >= (1.0 - ring) ** 2):
                p.set(x, y, c)


def pencil(p):
    """A small pencil in the lower right corner: the 2D editor's mark."""
    for i in range(6):
        p.set(13 + i, 18 - i, PENCIL)
        p.set(14 + i, 18 - i, PENCIL)
    p.set(12, 19, INK)


def eye(on, with_pencil=False):
    p = base()
    c = INK if on else FAINT
    ellipse(p, 10, 10, 8, 4.5, c, ring=0.25)
    ellipse(p, 10, 10, 2.5, 2.5, c)
    if with_pencil:
        pencil(p)
    return p


def sphere(state, with_pencil=False):
    """State 0 faint, 1 solid (solo), 2 hatched (ghost)."""
    p = base()
    if state == 1:
        ellipse(p, 10, 10, 7, 7, (60, 90, 200))
        ellipse(p, 8, 8, 2, 2, (200, 210, 250))
    elif state == 2:
        ellipse(p, 10, 10, 7, 7, (230, 230, 230))
        for y in range(20):
            for x in range(20):
                if (x + y) % 4 == 0 and ((x + 0.5 - 10) ** 2 + (y + 0.5 - 10) ** 2) <= 49:
                    p.set(x, y, (60, 90, 200))
        ellipse(p, 10, 10, 7, 7, INK, ring=0.15)
    else:
        ellipse(p, 10, 10, 7, 7, FAINT, ring=0.15)
    if with_pencil:
        pencil(p)
    return p


def lock(on):
    p = base()
    c = INK if on else FAINT
    ellipse(p, 10, 8, 4, 4.5, c, ring=0.35)
    p.rect(5, 9, 15, 17, c)
    p.rect(9, 11, 11, 15, BACK)
    return p


def empty_square():
    p = base()
    p.frame(5, 5, 15, 15, FAINT)
    return p


def triangle(open_):
    p = base(12, 20)
    if open_:
        p.polygon([(2, 7), (10, 7), (6, 13)], INK)
    else:
        p.polygon([(3, 6), (9, 10), (3, 14)], INK)
    return p


def chevron(enabled):
    p = base()
    c = INK if enabled else FAINT
    for row in (5, 10):
        p.line(5, row, 10, row + 5, c)
        p.line(10, row + 5, 15, row, c)
        p.line(5, row + 1, 10, row + 6, c)
        p.line(10, row + 6, 15, row + 1, c)
    return p


def running_figure(on):
    p = base()
    c = (200, 40, 40) if on else INK
    ellipse(p, 11, 4, 2, 2, c)
    p.line(11, 6, 9, 12, c)       # body
    p.line(10, 8, 14, 10, c)      # arm forward
    p.line(10, 8, 6, 9, c)        # arm back
    p.line(9, 12, 13, 17, c)      # leg forward
    p.line(9, 12, 5, 15, c)       # leg back
    return p


def status_mark(kind):
    p = base(12, 20)
    if kind == "queued":
        ellipse(p, 6, 9, 4, 4.5, INK, ring=0.35)
        p.line(6, 10, 10, 15, INK)
    elif kind == "waiting":
        p.rect(2, 9, 10, 11, INK)
    elif kind == "rendering":
        p.polygon([(2, 5), (10, 10), (2, 15)], (40, 120, 40))
    elif kind == "failed":
        p.rect(5, 3, 7, 13, (210, 20, 20))
        p.rect(5, 15, 7, 17, (210, 20, 20))
    elif kind == "interrupted":
        ellipse(p, 6, 10, 4.5, 4.5, INK, ring=0.3)
        for y in range(20):
            for x in range(6):
                if (x + 0.5 - 6) ** 2 + (y + 0.5 - 10) ** 2 <= 20:
                    p.set(x, y, INK)
    elif kind == "done":
        green = (20, 160, 40)
        p.line(1, 10, 4, 14, green)
        p.line(1, 11, 4, 15, green)
        p.line(4, 14, 11, 5, green)
        p.line(4, 15, 11, 6, green)
    return p


def page():
    p = base()
    p.rect(5, 3, 15, 18, (250, 250, 250))
    p.frame(5, 3, 15, 18, INK)
    for y in (7, 10, 13):
        p.line(7, y, 12, y, FAINT)
    return p


def gear():
    p = base()
    for k in range(8):
        a = k * math.pi / 4
        cx, cy = 10 + 6.5 * math.cos(a), 10 + 6.5 * math.sin(a)
        ellipse(p, cx, cy, 1.6, 1.6, INK)
    ellipse(p, 10, 10, 6, 6, INK)
    ellipse(p, 10, 10, 2.2, 2.2, BACK)
    return p


def rings(linked):
    p = base()
    if linked:
        ellipse(p, 7, 10, 4.5, 3, INK, ring=0.35)
        ellipse(p, 13, 10, 4.5, 3, INK, ring=0.35)
        p.rect(9, 9, 11, 11, INK)
    else:
        ellipse(p, 5.5, 10, 3.5, 3.5, INK, ring=0.35)
        ellipse(p, 14.5, 10, 3.5, 3.5, INK, ring=0.35)
    return p


def main():
    b = os.path.join(ROOT, "bitmaps")
    pictures = {
        "1174-layer-visibility-off": eye(False),
        "1175-layer-visibility-on": eye(True),
        "1177-layer-track-solo-off": sphere(0),
        "1178-layer-track-solo": sphere(1),
        "1179-layer-track-ghost": sphere(2),
        "1180-layer-lock-off": lock(False),
        "1181-layer-lock-on": lock(True),
        "1201-layer-warp-solo": empty_square(),
        "20490-layer-drawing-visibility-off": eye(False, True),
        "20491-layer-drawing-visibility-on": eye(True, True),
        "20492-layer-editor-solo-off": sphere(0, True),
        "20493-layer-editor-solo": sphere(1, True),
        "20494-layer-editor-ghost": sphere(2, True),
        "20495-layer-expander-open": triangle(True),
        "20496-layer-expander-closed": triangle(False),
        "20805-layer-select-children": chevron(True),
        "20806-layer-select-children-disabled": chevron(False),
        "20807-layer-animation-menu": running_figure(False),
        "20808-layer-animation-menu-on": running_figure(True),
        "20816-render-status-queued": status_mark("queued"),
        "20817-render-status-rendering": status_mark("rendering"),
        "20818-render-status-failed": status_mark("failed"),
        "20819-render-status-interrupted": status_mark("interrupted"),
        "20820-render-status-done": status_mark("done"),
        "20821-render-status-waiting": status_mark("waiting"),
        "20822-render-item-text-batch": page(),
        "20823-render-item-output": gear(),
        "20829-layer-unlinked": rings(False),
        "20830-layer-linked": rings(True),
    }
    for name, picture in pictures.items():
        picture.save(os.path.join(b, name + ".png"))


if __name__ == "__main__":
    main()
