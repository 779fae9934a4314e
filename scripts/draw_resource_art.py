#!/usr/bin/env python3
"""Draws the interface art of resources/ (frame tabs, workspace bars, cursors, icons) as PNG files.

The pictures are simple and our own; their sizes are the ones the program's layout is computed
from. Run from the repository root: scripts/draw_resource_art.py. Needs only the standard library.
"""

import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


class Picture:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[fill for _ in range(w)] for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c if len(c) == 4 else (c[0], c[1], c[2], 255)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.set(x, y0, c)
            self.set(x, y1 - 1, c)
        for y in range(y0, y1):
            self.set(x0, y, c)
            self.set(x1 - 1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polygon(self, pts, c):
        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                inside = False
                j = len(pts) - 1
                for i in range(len(pts)):
                    xi, yi = pts[i]
                    xj, yj = pts[j]
                    if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                        inside = not inside
                    j = i
                if inside:
                    self.set(x, y, c)

    def outline(self, fill, outline):
        """Gives every filled pixel that touches a transparent one the outline colour."""
        out = [row[:] for row in self.px]
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x][3] == 0:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < self.w and 0 <= ny < self.h) or self.px[ny][nx][3] == 0:
                        out[y][x] = outline + (255,)
                        break
                else:
                    out[y][x] = fill + (255,)
        self.px = out

    def save(self, path):
        raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


DARK = (60, 60, 60)
LIGHT = (197, 197, 197)
YELLOW = (255, 232, 0)


def thumb(w, part):
    p = Picture(w, 6, DARK + (255,))
    body = (150, 150, 150)
    x0 = 1 if part == "left" else 0
    x1 = w - 1 if part == "right" else w
    p.rect(x0, 0, x1, 6, body)
    p.rect(x0, 0, x1, 1, (185, 185, 185))
    p.rect(x0, 5, x1, 6, (105, 105, 105))
    if part == "grip":
        for gx in (5, 7, 9):
            p.rect(gx, 1, gx + 1, 5, (90, 90, 90))
    return p


def tab(w, part, face):
    p = Picture(w, 16, DARK + (255,))
    edge = tuple(max(0, c - 45) for c in face)
    for y in range(16):
        # caps slope outwards towards the bottom
        if part == "left":
            p.rect(max(0, 9 - y // 2), y, w, y + 1, face)
            p.set(max(0, 9 - y // 2), y, edge)
        elif part == "right":
            p.rect(0, y, min(w, 1 + y // 2), y + 1, face)
            p.set(min(w, 1 + y // 2) - 1, y, edge)
        else:
            p.rect(0, y, w, y + 1, face)
    p.rect(0, 0, w, 1, edge if part == "middle" else DARK)
    return p


def close_box(hover):
    p = Picture(6, 6, ((230, 230, 230) if hover else LIGHT) + (255,))
    ink = (200, 40, 40) if hover else (70, 70, 70)
    p.line(0, 0, 5, 5, ink)
    p.line(5, 0, 0, 5, ink)
    return p


def bar(w, h, top):
    p = Picture(w, h)
    for y in range(h):
        shade = 78 - (y * 30) // max(1, h - 1)
        p.rect(0, y, w, y + 1, (shade, shade, shade))
    # the bottom bar's centre is the workspace caption's fill colour
    p.set(w // 2, h // 2, DARK)
    p.rect(0, h - 1 if top else 0, w, h if top else 1, (40, 40, 40))
    return p


def spin_button(held, enabled=True):
    """The number field's spin button, 14 x 17: an up arrow over a down arrow; the held half
    (0 none, 1 upper, 2 lower) sunk in a darker face."""
    p = Picture(14, 17, LIGHT + (255,))
    ink = (40, 40, 40) if enabled else (150, 150, 150)
    if held:
        top = 0 if held == 1 else 8
        p.rect(1, top + 1, 13, top + 8, (170, 170, 170))
    p.frame(0, 0, 14, 17, (100, 100, 100))
    p.rect(1, 8, 13, 9, (100, 100, 100))
    p.polygon([(7, 2), (11, 6.5), (3, 6.5)], ink)
    p.polygon([(3, 10.5), (11, 10.5), (7, 15)], ink)
    return p


def preset_menu_button(on):
    """A number field's preset menu, 18 x 17: a down-pointing triangle on a button face, sunk
    while the menu is open."""
    p = Picture(18, 17, ((170, 170, 170) if on else LIGHT) + (255,))
    p.frame(0, 0, 18, 17, (100, 100, 100))
    edge = (120, 120, 120) if on else (255, 255, 255)
    p.rect(1, 1, 17, 2, edge)
    p.rect(1, 1, 2, 16, edge)
    p.polygon([(4, 6), (14, 6), (9, 12)], (255, 255, 255) if on else (40, 40, 40))
    return p


# The text window's alignment buttons: how the lines of each alignment stand, as (left, right)
# ends of the four lines across the 25-pixel button; the last line of "justify left" is short.
ALIGNMENTS = [
    ("align-left", 346, 345, [(4, 20), (4, 15), (4, 18), (4, 13)]),
    ("align-center", 344, 343, [(4, 21), (7, 18), (5, 20), (8, 17)]),
    ("align-right", 342, 341, [(5, 21), (10, 21), (7, 21), (12, 21)]),
    ("justify-left", 1085, 1086, [(4, 21), (4, 21), (4, 21), (4, 14)]),
    ("justify-all", 1202, 1203, [(4, 21), (4, 21), (4, 21), (4, 21)]),
]


def alignment_button(lines, on):
    """An alignment button, 25 x 13: four text lines standing as the alignment sets them; on, the
    face is sunk and the lines light."""
    p = Picture(25, 13, ((120, 120, 120) if on else LIGHT) + (255,))
    p.frame(0, 0, 25, 13, (80, 80, 80))
    ink = (255, 255, 255) if on else (30, 30, 30)
    for n, (x0, x1) in enumerate(lines):
        p.rect(x0, 2 + n * 2 + n // 2, x1 + 1, 3 + n * 2 + n // 2, ink)
    return p


def notice(word, w, h):
    """A notice window's picture: a word on the interface grey inside a dark frame."""
    p = Picture(w, h, (140, 140, 140, 255))
    p.frame(0, 0, w, h, (40, 40, 40))
    cell = 2
    text(p, word, (w - (len(word) * 4 - 1) * cell) // 2, (h - 5 * cell) // 2, cell, (20, 20, 20))
    return p


def arrow_cursor(kind):
    p = Picture(32, 32)
    white, black = (255, 255, 255), (0, 0, 0)
    if kind == "horizontal":
        p.polygon([(2, 16), (9, 9), (9, 13), (23, 13), (23, 9), (30, 16), (23, 23), (23, 19),
                   (9, 19), (9, 23)], white)
    elif kind == "vertical":
        p.polygon([(16, 2), (23, 9), (19, 9), (19, 23), (23, 23), (16, 30), (9, 23), (13, 23),
                   (13, 9), (9, 9)], white)
    elif kind == "all":
        p.polygon([(16, 1), (21, 6), (18, 6), (18, 14), (26, 14), (26, 11), (31, 16), (26, 21),
                   (26, 18), (18, 18), (18, 26), (21, 26), (16, 31), (11, 26), (14, 26), (14, 18),
                   (6, 18), (6, 21), (1, 16), (6, 11), (6, 14), (14, 14), (14, 6), (11, 6)], white)
    else:  # a pointer carrying a tab, in the row (reorder) or out of it (drag out)
        p.polygon([(1, 1), (1, 18), (5, 14), (9, 22), (12, 20), (8, 13), (14, 13)], white)
        y = 22 if kind == "reorder" else 24
        p.rect(14, y, 28, y + 7, LIGHT)
    p.outline(white, black)
    if kind in ("reorder", "dragout"):
        y = 22 if kind == "reorder" else 24
        p.frame(14, y, 28, y + 7, black)
        if kind == "dragout":
            p.line(17, y - 5, 24, y - 5, black)
            p.line(24, y - 5, 21, y - 8, black)
    return p


def icon(band, letter_rows):
    p = Picture(48, 48)
    # a page with a folded corner and a coloured band
    p.polygon([(8, 2), (32, 2), (40, 10), (40, 46), (8, 46)], (250, 250, 250))
    p.outline((250, 250, 250), (90, 90, 90))
    p.polygon([(32, 2), (32, 10), (40, 10)], (200, 200, 200))
    p.rect(9, 30, 40, 40, band)
    for y, row in enumerate(letter_rows):
        for x, ch in enumerate(row):
            if ch == "#":
                p.rect(14 + x * 3, 12 + y * 3, 17 + x * 3, 15 + y * 3, (40, 40, 40))
    return p


def app_icon():
    p = Picture(48, 48)
    front = [(6, 14), (34, 14), (34, 22), (24, 22), (24, 44), (16, 44), (16, 22), (6, 22)]
    side = [(34, 14), (42, 6), (42, 14), (34, 22)]
    top = [(6, 14), (14, 6), (42, 6), (34, 14)]
    p.polygon(top, (255, 232, 0))
    p.polygon(side, (200, 120, 0))
    p.polygon(front, (240, 170, 20))
    p.polygon([(24, 22), (32, 14), (32, 36), (24, 44)], (190, 110, 0))
    return p


LETTERS = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "P": ["##.", "#.#", "##.", "#..", "#.."],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "L": ["#..", "#..", "#..", "#..", "###"],
    "M": ["#.#", "###", "###", "#.#", "#.#"], "S": [".##", "#..", ".#.", "..#", "##."],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."],
    "G": [".##", "#..", "#.#", "#.#", ".##"], "E": ["###", "#..", "##.", "#..", "###"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."], "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "?": ["##.", "..#", ".#.", "...", ".#."], " ": ["...", "...", "...", "...", "..."],
    "C": [".##", "#..", "#..", "#..", ".##"], "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "D": ["##.", "#.#", "#.#", "#.#", "##."], "Z": ["###", "..#", ".#.", "#..", "###"],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "N": ["#.#", "###", "###", "###", "#.#"], "F": ["###", "#..", "##.", "#..", "#.."],
}

# The tool shelf's mode and tool buttons: (normal, on, disabled or None) bitmap numbers and the
# shortcut letter the button shows.
TOOL_BUTTONS = [
    ((104, 103, 356), "C", "camera-mode"), ((109, 107, None), "O", "object-mode"),
    ((110, 108, 312), "L", "light-mode"), ((127, 115, 128), "T", "tumble"),
    ((122, 123, 121), "R", "roll"), ((116, 117, 207), "M", "track"),
    ((119, 120, 118), "D", "dolly"), ((170, 190, 316), "Z", "zoom"),
    ((125, 126, 124), "S", "scale"), ((132, 130, 322), "V", "pick"),
    ((1600, 20627, None), "V", "arrow"), ((1612, 20631, None), "N", "pencil"),
    ((1616, 20632, None), "C", "corner"),
]


def text(p, word, x0, y0, cell, colour):
    """Draws the word in the 3 x 5 letters, each dot a cell x cell square."""
    for n, letter in enumerate(word):
        for y, row in enumerate(LETTERS[letter]):
            for x, ch in enumerate(row):
                if ch == "#":
                    left = x0 + (n * 4 + x) * cell
                    top = y0 + y * cell
                    p.rect(left, top, left + cell, top + cell, colour)


def button_face(w, h, face, sunk):
    """A w x h button's face with its edges: lit at the top left when raised, at the bottom
    right when sunk."""
    p = Picture(w, h, face + (255,))
    light, shadow = ((60, 60, 60), (200, 200, 200)) if sunk else ((255, 255, 255), (90, 90, 90))
    p.rect(0, 0, w, 1, light)
    p.rect(0, 0, 1, h, light)
    p.rect(0, h - 1, w, h, shadow)
    p.rect(w - 1, 0, w, h, shadow)
    return p


def tool_button(letter, state):
    """A 24 x 22 shelf button showing its shortcut letter: raised when off, sunk and lit when
    on, greyed when disabled."""
    face = {"normal": LIGHT, "on": (110, 110, 110), "disabled": LIGHT}[state]
    ink = {"normal": (30, 30, 30), "on": YELLOW, "disabled": (150, 150, 150)}[state]
    p = button_face(24, 22, face, state == "on")
    text(p, letter, 8, 4, 3, ink)
    return p


def shading_button(on):
    """The 24 x 22 draft shading button: a ball drawn as its outline when off (the views draw
    outlines), sunk and filled with light falling from the top left when on (they shade)."""
    p = button_face(24, 22, (110, 110, 110) if on else LIGHT, on)
    cx, cy, r = 11.5, 10.5, 7.0
    for y in range(22):
        for x in range(24):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if on and d <= r:
                lit = max(0.0, 1.0 - (((x - cx + 3) ** 2 + (y - cy + 3) ** 2) ** 0.5) / (2 * r))
                p.set(x, y, tuple(int(40 + 215 * lit * k) for k in (1.0, 0.9, 0.3)))
            elif not on and abs(d - r) < 0.6:
                p.set(x, y, (30, 30, 30))
    return p


def transport_button(symbol, on):
    """A 36 x 22 transport button of the timeline: raised when off, sunk and lit when on, its
    symbol drawn from triangles and bars in the middle."""
    face = (110, 110, 110) if on else LIGHT
    ink = YELLOW if on else (30, 30, 30)
    p = button_face(36, 22, face, on)

    def right(x, c=ink):
        p.polygon([(x, 5.5), (x + 9, 11), (x, 16.5)], c)

    def left(x, c=ink):
        p.polygon([(x + 9, 5.5), (x, 11), (x + 9, 16.5)], c)

    def bar(x, c=ink):
        p.rect(x, 6, x + 2, 16, c)

    if symbol == "first":
        bar(12); left(15)
    elif symbol == "previous":
        left(12); bar(22)
    elif symbol == "next":
        bar(12); right(15)
    elif symbol == "last":
        right(13); bar(22)
    elif symbol == "play":
        right(14)
    elif symbol == "stop":
        p.rect(13, 6, 23, 16, ink)
    elif symbol in ("play-work", "stop-work"):
        # the work area's green and red markers around the symbol
        p.rect(8, 5, 10, 17, (40, 160, 60))
        p.rect(26, 5, 28, 17, (200, 50, 50))
        if symbol == "play-work":
            right(14)
        else:
            p.rect(13, 6, 23, 16, ink)
    elif symbol in ("loop", "loop-pause"):
        # a loop of arrows: a frame with an arrowhead on its top run
        x0 = 8 if symbol == "loop" else 6
        p.frame(x0, 6, x0 + 16, 16, ink)
        p.frame(x0 + 1, 7, x0 + 15, 15, ink)
        p.polygon([(x0 + 9, 3.5), (x0 + 13, 6.5), (x0 + 9, 9.5)], ink)
        if symbol == "loop-pause":
            p.rect(25, 7, 27, 15, ink)
            p.rect(29, 7, 31, 15, ink)
    return p


# The timeline's transport: each symbol's off and on picture ids.
TRANSPORT_BUTTONS = [
    ("first", 1029, 1030), ("previous", 1039, 1065), ("play-work", 1040, 1041),
    ("play", 1042, 1031), ("next", 1032, 1033), ("last", 1034, 1035), ("loop", 1036, 1037),
    ("loop-pause", 1050, 1043), ("stop", 1053, 1054), ("stop-work", 1060, 1061),
]


def zoom_button(symbol, on):
    """A 25 x 16 zoom button under the timeline's rows: raised when off, sunk when pressed, with a
    minus (zoom out), a plus (zoom in) or two brackets facing outward (fit the whole animation)."""
    face = (110, 110, 110) if on else LIGHT
    ink = YELLOW if on else (30, 30, 30)
    p = Picture(25, 16, face + (255,))
    light, shadow = ((60, 60, 60), (200, 200, 200)) if on else ((255, 255, 255), (90, 90, 90))
    p.rect(0, 0, 25, 1, light)
    p.rect(0, 0, 1, 16, light)
    p.rect(0, 15, 25, 16, shadow)
    p.rect(24, 0, 25, 16, shadow)
    if symbol in ("zoom-out", "zoom-in"):
        p.rect(8, 7, 17, 9, ink)
        if symbol == "zoom-in":
            p.rect(11, 4, 13, 12, ink)
    else:
        p.rect(5, 4, 7, 12, ink)
        p.rect(5, 4, 9, 5, ink)
        p.rect(5, 11, 9, 12, ink)
        p.rect(18, 4, 20, 12, ink)
        p.rect(16, 4, 20, 5, ink)
        p.rect(16, 11, 20, 12, ink)
        p.rect(10, 7, 15, 9, ink)
    return p


# The timeline's zoom buttons: each symbol's off and on picture ids.
ZOOM_BUTTONS = [("zoom-out", 1070, 1072), ("zoom-in", 1071, 1069), ("fit", 1505, 1506)]


def missing_picture(w, h, cell):
    """The picture shown for a file that cannot be read: a dark question mark on light grey."""
    p = Picture(w, h, (225, 225, 225, 255))
    p.frame(0, 0, w, h, (120, 120, 120))
    text(p, "?", (w - 3 * cell) // 2, (h - 5 * cell) // 2, cell, (60, 60, 60))
    return p


def banded_placeholder(word, cell):
    """A texture placeholder: a word over coloured bands."""
    p = Picture(256, 256, (0, 0, 0, 255))
    bands = [(200, 70, 70), (220, 160, 50), (230, 220, 80), (80, 180, 90), (70, 130, 220),
             (140, 90, 200), (200, 200, 200), (90, 90, 90)]
    for n, colour in enumerate(bands):
        p.rect(0, n * 32, 256, n * 32 + 32, colour)
    width = (len(word) * 4 - 1) * cell
    x0, y0 = (256 - width) // 2, (256 - 5 * cell) // 2
    p.rect(x0 - cell, y0 - cell, x0 + width + cell, y0 + 6 * cell, (255, 255, 255))
    text(p, word, x0, y0, cell, (20, 20, 20))
    return p


def main():
    b = os.path.join(ROOT, "bitmaps")
    thumb(3, "left").save(os.path.join(b, "22000-tab-thumb-left.png"))
    thumb(3, "fill").save(os.path.join(b, "22001-tab-thumb-fill.png"))
    thumb(15, "grip").save(os.path.join(b, "22002-tab-thumb-grip.png"))
    thumb(3, "right").save(os.path.join(b, "22003-tab-thumb-right.png"))
    for base, face in ((22004, LIGHT), (22007, (130, 130, 130))):
        which = "selected" if base == 22004 else "other"
        tab(10, "left", face).save(os.path.join(b, f"{base}-tab-{which}-left.png"))
        tab(49, "middle", face).save(os.path.join(b, f"{base + 1}-tab-{which}-middle.png"))
        tab(10, "right", face).save(os.path.join(b, f"{base + 2}-tab-{which}-right.png"))
    close_box(False).save(os.path.join(b, "22010-tab-close.png"))
    close_box(True).save(os.path.join(b, "22011-tab-close-hover.png"))
    bar(16, 20, False).save(os.path.join(b, "22020-workspace-bar.png"))
    bar(16, 20, False).save(os.path.join(b, "22021-workspace-bar-spare.png"))
    bar(20, 25, True).save(os.path.join(b, "22022-top-bar.png"))
    missing_picture(200, 200, 24).save(os.path.join(b, "20824-missing-picture.png"))
    missing_picture(37, 32, 4).save(os.path.join(b, "1080-missing-thumbnail.png"))
    banded_placeholder("IMAGE", 10).save(os.path.join(b, "365-image-placeholder.png"))
    banded_placeholder("LAYER MAP", 6).save(os.path.join(b, "339-layer-map-placeholder.png"))
    spin_button(0).save(os.path.join(b, "1087-spin-button.png"))
    spin_button(1).save(os.path.join(b, "1088-spin-button-up.png"))
    spin_button(2).save(os.path.join(b, "1089-spin-button-down.png"))
    spin_button(0, enabled=False).save(os.path.join(b, "20635-spin-button-disabled.png"))
    preset_menu_button(False).save(os.path.join(b, "1090-preset-menu.png"))
    preset_menu_button(True).save(os.path.join(b, "1091-preset-menu-on.png"))
    for name, off, on, lines in ALIGNMENTS:
        alignment_button(lines, False).save(os.path.join(b, f"{off}-{name}.png"))
        alignment_button(lines, True).save(os.path.join(b, f"{on}-{name}-on.png"))
    notice("PREPARING FONTS", 200, 20).save(os.path.join(b, "20643-preparing-font-list.png"))
    for (normal, on, disabled), letter, name in TOOL_BUTTONS:
        tool_button(letter, "normal").save(os.path.join(b, f"{normal}-shelf-{name}.png"))
        tool_button(letter, "on").save(os.path.join(b, f"{on}-shelf-{name}-on.png"))
        if disabled:
            tool_button(letter, "disabled").save(
                os.path.join(b, f"{disabled}-shelf-{name}-disabled.png"))
    shading_button(False).save(os.path.join(b, "208-shelf-shading.png"))
    shading_button(True).save(os.path.join(b, "1021-shelf-shading-on.png"))
    for symbol, off, on in TRANSPORT_BUTTONS:
        transport_button(symbol, False).save(os.path.join(b, f"{off}-transport-{symbol}.png"))
        transport_button(symbol, True).save(os.path.join(b, f"{on}-transport-{symbol}-on.png"))
    for symbol, off, on in ZOOM_BUTTONS:
        zoom_button(symbol, False).save(os.path.join(b, f"{off}-timeline-{symbol}.png"))
        zoom_button(symbol, True).save(os.path.join(b, f"{on}-timeline-{symbol}-on.png"))

    c = os.path.join(ROOT, "cursors")
    arrow_cursor("reorder").save(os.path.join(c, "360-tab-reorder.png"))
    arrow_cursor("dragout").save(os.path.join(c, "361-tab-drag-out.png"))
    arrow_cursor("all").save(os.path.join(c, "362-size-corner.png"))
    arrow_cursor("horizontal").save(os.path.join(c, "363-size-left-right.png"))
    arrow_cursor("vertical").save(os.path.join(c, "364-size-up-down.png"))

    i = os.path.join(ROOT, "icons")
    app_icon().save(os.path.join(i, "209-program.png"))
    kinds = [("A", (70, 130, 220)), ("P", (60, 170, 90)), ("I", (200, 80, 80)),
             ("L", (230, 180, 40)), ("M", (150, 90, 200)), ("S", (40, 170, 170)),
             ("O", (120, 120, 120))]
    names = ["project-vqa", "project-vqp", "lighting-style", "light", "material", "object-style",
             "object"]
    for n, ((letter, band), name) in enumerate(zip(kinds, names)):
        icon(band, LETTERS[letter]).save(os.path.join(i, f"{220 + n}-{name}.png"))


if __name__ == "__main__":
    main()
