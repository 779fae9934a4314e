#!/usr/bin/env python3
"""Writes the built-in keyword texts of this folder that are made of numbers: the bevel profile
library (profiles.txt) and the three small meshes (sphere.txt, light_icon.txt, direction_icon.txt).
The style set (style_set.txt) is written by hand. Run from anywhere; the files land beside it."""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
K = 0.5522847498  # the handle length of a cubic quarter circle

# ------------------------------------------------------------------------------------- profiles
# An outline runs from y 0 (front) to y 100 (back); x is the inset. A piece is ("Linear", points)
# or ("Bezier", anchor, handle, handle, anchor, ...).


def lin(*pts):
    return ("Linear", list(pts))


def bez(*pts):
    return ("Bezier", list(pts))


def quarter(x0, y0, x1, y1, first_vertical):
    """A quarter-ellipse arc from (x0, y0) to (x1, y1), leaving the start vertically or not."""
    dx, dy = x1 - x0, y1 - y0
    if first_vertical:
        return [(x0, y0), (x0, y0 + K * dy), (x1 - K * dx, y1), (x1, y1)]
    return [(x0, y0), (x0 + K * dx, y0), (x1, y1 - K * dy), (x1, y1)]


def mirror(piece):
    """The piece reflected about y = 50, run back to front."""
    kind, pts = piece
    return (kind, [(x, 100 - y) for x, y in reversed(pts)])


def both_ends(front):
    """Pieces for the front edge, a straight side and the same edge mirrored at the back."""
    first, last = front[0][1][0], front[-1][1][-1]
    middle = lin(last, (last[0], 100 - last[1]))
    return front + [middle] + [mirror(p) for p in reversed(front)]


def flat():
    return [lin((0, 0), (0, 100))]


def bevel(d, h=None, front_only=False):
    h = d if h is None else h
    if front_only:
        return [lin((0, 0), (d, h), (d, 100))]
    return [lin((0, 0), (d, h), (d, 100 - h), (0, 100))]


def rounded(r, front_only=False):
    arc = bez(*quarter(0, 0, r, r, False))
    if front_only:
        return [arc, lin((r, r), (r, 100))]
    return both_ends([arc])


def half_round(r):
    # A semicircle: two quarters meeting at the middle.
    return [bez(*quarter(0, 0, r, 50, False)), bez(*quarter(r, 50, 0, 100, True))]


def zigzag(count, depth, x0=0.0, y0=0.0, y1=100.0):
    pts = [(x0, y0)]
    step = (y1 - y0) / (2 * count)
    for i in range(count):
        pts.append((x0 + depth, y0 + (2 * i + 1) * step))
        pts.append((x0, y0 + (2 * i + 2) * step))
    return [lin(*pts)]


def waves(count, depth, y0=0.0, y1=100.0, x0=0.0):
    pieces = []
    step = (y1 - y0) / count
    for i in range(count):
        a, b = y0 + i * step, y0 + (i + 1) * step
        pieces.append(bez((x0, a), (x0 + depth * 1.33, a + step / 3), (x0 + depth * 1.33, b - step / 3), (x0, b)))
    return pieces


def steps(count, depth):
    pts = [(0, 0)]
    rise = 100 / count
    for i in range(count):
        x = depth * (i + 1) / count
        pts += [(pts[-1][0], i * rise + rise / 2), (x, i * rise + rise / 2)]
        pts.append((x, (i + 1) * rise))
    return [lin(*pts)]


def fins(count, depth, stepped):
    pts = [(0, 0)]
    pitch = 100 / count
    for i in range(count):
        base = i * pitch
        d = depth * (1 + i / count) if stepped else depth
        pts += [(d, base + pitch * 0.1), (d, base + pitch * 0.4), (0, base + pitch * 0.5), (0, base + pitch)]
    return [lin(*pts)]


def point(d, at=50.0):
    return [lin((0, 0), (d, at), (0, 100))]


def chisel(d, lip):
    return [lin((0, 0), (0, lip), (d, lip + d), (d, 100 - lip - d), (0, 100 - lip), (0, 100))]


def heart(d):
    return [bez((0, 0), (d * 1.3, 5), (d * 1.3, 45), (d * 0.5, 50)), bez((d * 0.5, 50), (d * 1.3, 55), (d * 1.3, 95), (0, 100))]


def star(d, overhang):
    return [lin((0, 0), (-overhang, 20), (d, 50), (-overhang, 80), (0, 100))]


def grooves(count, depth, bevel_depth=0.0):
    inner = zigzag(count, -depth, bevel_depth, 100 / (count + 1) / 2 + bevel_depth, 100 - 100 / (count + 1) / 2 - bevel_depth)
    first = inner[0][1][0]
    last = inner[0][1][-1]
    return [lin((0, 0), first)] + inner + [lin(last, (0, 100))]


def combine(*groups):
    out = []
    for g in groups:
        out += g
    return out


# The telling rows keep their stored points exactly.
FLAT_SIDES = [lin((0, 0.0049), (0, 99.996101))]
HIGHLIGHT_EDGES = [lin((0, 0.0024), (2.501, 2.5039), (2.501, 97.502403), (0.0044, 99.999496))]
BEVEL_MEDIUM = [lin((0, -0.0049), (17.5, 17.5049), (17.5, 82.495102), (0, 99.996101))]

PROFILES = [
    ("Basic, Flat Sides", FLAT_SIDES),
    ("Basic, Highlight Edges", HIGHLIGHT_EDGES),
    ("Bead, Double Edge", combine(waves(1, 6, 0, 20), [lin((0, 20), (0, 80))], waves(1, 6, 80, 100))),
    ("Bead, Medium", waves(1, 12)),
    ("Bead, Small", waves(1, 6)),
    ("Bevel, Small Front", bevel(10, front_only=True)),
    ("Bevel, Small", bevel(10)),
    ("Bevel, Medium Front", bevel(17.5, front_only=True)),
    ("Bevel, Medium", BEVEL_MEDIUM),
    ("Bevel, Large Front", bevel(25, front_only=True)),
    ("Bevel, Large", bevel(25)),
    ("Bevel, Power", bevel(30, 12)),
    ("Bevel, Power Grooves", combine(bevel(30, 12, front_only=True)[:1], [lin((30, 12), (30, 40), (26, 45), (30, 50), (26, 55), (30, 60), (30, 88), (0, 100))])),
    ("Bevel, Flat", bevel(30, 10)),
    ("Bevel, Flatter", bevel(40, 8)),
    ("Bevel with In-Point", [lin((0, 0), (15, 15), (15, 42), (8, 50), (15, 58), (15, 85), (0, 100))]),
    ("Bevel with Point", [lin((0, 0), (15, 15), (15, 42), (22, 50), (15, 58), (15, 85), (0, 100))]),
    ("Bevel with Scoop", both_ends([bez((0, 0), (10, 2), (15, 8), (17.5, 17.5))])),
    ("Bowl, Crescent", [bez((0, 0), (30, 10), (30, 90), (0, 100))]),
    ("Bowl, L", [lin((0, 0), (0, 70)), bez((0, 70), (12, 70), (20, 78), (20, 100))]),
    ("Bowl, T", [lin((0, 0), (0, 40)), bez((0, 40), (20, 40), (20, 60), (0, 60)), lin((0, 60), (0, 100))]),
    ("Bulb, Holiday", [bez((0, 0), (40, 0), (40, 70), (10, 80)), lin((10, 80), (10, 100))]),
    ("Bulb, Light", [bez((0, 0), (35, 0), (35, 60), (12, 70)), lin((12, 70), (12, 100))]),
    ("Chiseled", chisel(15, 0)),
    ("Chiseled, Beveled", [lin((0, 0), (6, 6), (6, 12), (18, 24), (18, 76), (6, 88), (6, 94), (0, 100))]),
    ("Chiseled, Double", [lin((0, 0), (8, 8), (8, 20), (16, 28), (16, 72), (8, 80), (8, 92), (0, 100))]),
    ("Chiseled, Small Lip", chisel(15, 4)),
    ("Chiseled, Medium Lip", chisel(15, 8)),
    ("Chiseled, Large Lip", chisel(15, 14)),
    ("Chiseled, Rounded", both_ends([lin((0, 0), (0, 8)), bez((0, 8), (8, 8), (15, 15), (15, 23))])),
    ("Chiseled, Steps", [lin((0, 0), (5, 5), (5, 10), (10, 15), (10, 20), (15, 25), (15, 75), (10, 80), (10, 85), (5, 90), (5, 95), (0, 100))]),
    ("Circle, Rim", combine(half_round(20), [])),
    ("Circle, Shallow", half_round(10)),
    ("Circle, Shallow Flanged", [lin((0, 0), (0, 10)), bez(*quarter(0, 10, 10, 50, False)), bez(*quarter(10, 50, 0, 90, True)), lin((0, 90), (0, 100))]),
    ("Circle, Shallow Scooped", half_round(-10)),
    ("Constructionist 1", [lin((0, 0), (10, 0), (10, 30), (20, 30), (20, 70), (10, 70), (10, 100), (0, 100))]),
    ("Constructionist 2", [lin((0, 0), (20, 10), (20, 35), (8, 45), (8, 55), (20, 65), (20, 90), (0, 100))]),
    ("Corrugated", waves(6, 5)),
    ("Deco 1", [lin((0, 0), (10, 10), (10, 20), (4, 26), (4, 74), (10, 80), (10, 90), (0, 100))]),
    ("Deco 2", [lin((0, 0), (6, 0), (6, 15), (14, 15), (14, 85), (6, 85), (6, 100), (0, 100))]),
    ("Fins, Thin", fins(5, 8, False)),
    ("Fins, Thin Stepped", fins(5, 8, True)),
    ("Fins, Medium", fins(4, 12, False)),
    ("Fins, Medium Stepped", fins(4, 12, True)),
    ("Fins, Large", fins(3, 18, False)),
    ("Fins, Large Stepped", fins(3, 18, True)),
    ("Flare, Curved", [bez((0, 0), (0, 50), (10, 90), (30, 100))]),
    ("Flare, Straight", [lin((0, 0), (0, 60), (30, 100))]),
    ("Grooves, Beveled", grooves(3, 5, 8)),
    ("Grooves, Small", grooves(5, 3)),
    ("Grooves, Large", grooves(3, 8)),
    ("Grooves, 3 Inlaid", [lin((0, 0), (0, 20), (-4, 22), (-4, 28), (0, 30), (0, 45), (-4, 47), (-4, 53), (0, 55), (0, 70), (-4, 72), (-4, 78), (0, 80), (0, 100))]),
    ("Halo", [bez((0, 0), (-20, 20), (-20, 80), (0, 100))]),
    ("Heart", heart(25)),
    ("Heart, Clipped", [lin((0, 0), (15, 10)), bez((15, 10), (30, 20), (30, 45), (12, 50)), bez((12, 50), (30, 55), (30, 80), (15, 90)), lin((15, 90), (0, 100))]),
    ("Outline", [lin((0, 0), (20, 0), (20, 100), (0, 100))]),
    ("Outline, Box", [lin((0, 0), (25, 0), (25, 100), (0, 100))]),
    ("Outline, Pressed Box", [lin((0, 0), (25, 0), (25, 40), (20, 50), (25, 60), (25, 100), (0, 100))]),
    ("Outline, Rounded Box", [bez((0, 0), (20, 0), (25, 5), (25, 25)), lin((25, 25), (25, 75)), bez((25, 75), (25, 95), (20, 100), (0, 100))]),
    ("Pipe, Full", half_round(50)),
    ("Piping, Small", [lin((0, 0), (0, 40)), bez(*quarter(0, 40, 6, 50, False)), bez(*quarter(6, 50, 0, 60, True)), lin((0, 60), (0, 100))]),
    ("Piping, Large", [lin((0, 0), (0, 30)), bez(*quarter(0, 30, 15, 50, False)), bez(*quarter(15, 50, 0, 70, True)), lin((0, 70), (0, 100))]),
    ("Pleats, 2", zigzag(2, 10)),
    ("Pleats, 3", zigzag(3, 8)),
    ("Pleats, 4", zigzag(4, 6)),
    ("Pleats, 10", zigzag(10, 3)),
    ("Point, Small", point(8)),
    ("Point, Medium", point(15)),
    ("Point, Wide", point(30)),
    ("Point, Full", point(50)),
    ("Round & Grooved", combine(rounded(12, front_only=True)[:1], [lin((12, 12), (12, 40), (8, 45), (12, 50), (8, 55), (12, 60), (12, 88))], [mirror(rounded(12, front_only=True)[0])])),
    ("Round Edges, Small", rounded(8)),
    ("Round Edges, Large", rounded(20)),
    ("Round Edges + 3 Grooves", combine(rounded(10, front_only=True)[:1], [lin((10, 10), (10, 30), (6, 35), (10, 40), (10, 45), (6, 50), (10, 55), (10, 60), (6, 65), (10, 70), (10, 90))], [mirror(rounded(10, front_only=True)[0])])),
    ("Round, Bubble Rims", combine(waves(1, 8, 0, 16), [lin((0, 16), (10, 30), (10, 70), (0, 84))], waves(1, 8, 84, 100))),
    ("Round, Bumper", [bez((0, 0), (25, 0), (25, 100), (0, 100))]),
    ("Round, Butterfly Rims", combine(waves(1, 10, 0, 30), waves(1, 4, 30, 70), waves(1, 10, 70, 100))),
    ("Round, Double", waves(2, 15)),
    ("Round, Half", half_round(25)),
    ("Round, Mushroom Cap", [bez((0, 0), (30, 0), (30, 40), (10, 50)), lin((10, 50), (10, 100))]),
    ("Round, Quarter", rounded(40, front_only=True)),
    ("Scallops, 2 Point", [bez((0, 0), (15, 10), (15, 40), (0, 50)), bez((0, 50), (15, 60), (15, 90), (0, 100))]),
    ("Scallops, 3 Point", waves(3, 12)),
    ("Scoop, Full", [bez((0, 0), (-20, 30), (-20, 70), (0, 100))]),
    ("Scoop, Half", [bez((0, 0), (-15, 15), (-15, 35), (0, 50)), lin((0, 50), (0, 100))]),
    ("Semicircle", half_round(50)),
    ("Semicircle, 4 Stripe", combine(half_round(50), [])),
    ("Semicircle, 6 Stripe", combine(half_round(45), [])),
    ("Semicircle, Grooved", [bez(*quarter(0, 0, 40, 45, False)), lin((40, 45), (35, 50), (40, 55)), bez(*quarter(40, 55, 0, 100, True))]),
    ("Semicircle, Scooped", [bez(*quarter(0, 0, 40, 50, False)), bez((40, 50), (30, 60), (20, 90), (0, 100))]),
    ("Shrinkwrap", [bez((0, 0), (3, 0), (4, 2), (4, 5)), lin((4, 5), (4, 95)), bez((4, 95), (4, 98), (3, 100), (0, 100))]),
    ("Star, Overhang", star(20, 5)),
    ("Star, Overhanging", star(25, 10)),
    ("Star, Shallow", star(10, 2)),
    ("Star, Sharp", star(30, 0)),
    ("Steps", steps(3, 20)),
    ("Thrashed", [lin((0, 0), (7, 9), (3, 17), (11, 26), (6, 38), (14, 51), (8, 63), (13, 72), (5, 84), (9, 92), (0, 100))]),
    ("Threads", zigzag(8, 4)),
    ("Tiers, Beveled", [lin((0, 0), (6, 6), (6, 20), (12, 26), (12, 40), (18, 46), (18, 100))]),
    ("Tiers, Rounded", combine([bez(*quarter(0, 0, 6, 10, False))], [lin((6, 10), (6, 25))], [bez(*quarter(6, 25, 12, 35, False))], [lin((12, 35), (12, 50))], [bez(*quarter(12, 50, 18, 60, False))], [lin((18, 60), (18, 100))])),
    ("Tongue, Beveled", [lin((0, 0), (0, 35), (10, 40), (10, 60), (0, 65), (0, 100))]),
    ("Tongue, Small", [lin((0, 0), (0, 40), (8, 40), (8, 60), (0, 60), (0, 100))]),
    ("Tongue, Large", [lin((0, 0), (0, 30), (16, 30), (16, 70), (0, 70), (0, 100))]),
    ("VexCave", [bez((0, 0), (20, 15), (20, 35), (10, 50)), bez((10, 50), (0, 65), (0, 85), (0, 100))]),
    ("VexCave, Pouting", [bez((0, 0), (25, 10), (25, 40), (12, 50)), bez((12, 50), (-5, 60), (-5, 90), (0, 100))]),
    ("Wacko", [lin((0, 0), (12, 8), (2, 22), (18, 37), (5, 49), (21, 63), (3, 77), (14, 91), (0, 100))]),
    ("Wavey", waves(4, 8)),
]


def write_profiles(path):
    assert len(PROFILES) == 107, len(PROFILES)
    lines = ["# The built-in bevel profiles, in library index order."]
    for name, pieces in PROFILES:
        lines += ["begin ProfileI", f' name "{name}"', ' filename ",0,0"', ' layer ""',
                  " begin InputProfile2", "  begin CompositeCurve2", "   closed 0"]
        for kind, pts in pieces:
            lines += ["   begin Curve2", f"    type {kind}"]
            lines += [f"    p {x:.6f} {y:.6f}" for x, y in pts]
            lines += ["    attachedHead 0", "    attachedTail 0", "    closed 0", "   end Curve2"]
        lines += ["  end CompositeCurve2", " end InputProfile2", "end ProfileI"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


# --------------------------------------------------------------------------------------- meshes


def object_block(name, source, body):
    lines = ["begin ObjectP", f' name "{name}"', " translate 0.000000 0.000000 0.000000",
             " rotate 0.000000 0.000000 0.000000", " scale 1.000000 1.000000 1.000000",
             " origin 0.000000 0.000000 0.000000", ' parent "root"', f' filename "{source}"']
    lines += [f' material {part} "defaultMtl"' for part in range(6)]
    lines += [" begin GeometryCmd"] + ["  " + l for l in body] + [" end GeometryCmd", "end ObjectP"]
    return lines


def sphere_mesh():
    """A unit sphere: 40 segments around y, 20 bands of 9 degrees, a pole at each end."""
    segments, bands = 40, 20
    v, vt, vn, faces = [], [], [], []
    v.append((0, 1, 0))
    for ring in range(1, bands):
        phi = math.radians(ring * 180 / bands)
        for s in range(segments):
            theta = 2 * math.pi * s / segments
            v.append((math.sin(phi) * math.cos(theta), math.cos(phi), -math.sin(phi) * math.sin(theta)))
    v.append((0, -1, 0))
    vn = list(v)
    # Texture coordinates: the poles, then 41 a ring (the seam column twice).
    vt.append((0.5, 1.0))
    for ring in range(1, bands):
        for s in range(segments + 1):
            vt.append((1 - s / segments, 1 - ring / bands))
    vt.append((0.5, 0.0))
    south, south_t = len(v) - 1, len(vt) - 1

    def vi(ring, s):
        return 1 + (ring - 1) * segments + s % segments

    def ti(ring, s):
        return 1 + (ring - 1) * (segments + 1) + s

    c = lambda a, t: f"{a}/{t}/{a}"
    for s in range(segments):
        faces.append(f"f3 0 {c(0, 0)} {c(vi(1, s), ti(1, s))} {c(vi(1, s + 1), ti(1, s + 1))}")
    for ring in range(1, bands - 1):
        for s in range(segments):
            faces.append("f4 0 " + " ".join([c(vi(ring, s), ti(ring, s)), c(vi(ring + 1, s), ti(ring + 1, s)),
                                             c(vi(ring + 1, s + 1), ti(ring + 1, s + 1)), c(vi(ring, s + 1), ti(ring, s + 1))]))
    last = bands - 1
    for s in range(segments):
        faces.append(f"f3 0 {c(vi(last, s + 1), ti(last, s + 1))} {c(vi(last, s), ti(last, s))} {c(south, south_t)}")
    body = ["# sphere: %d vertices, %d texture coordinates, %d elements" % (len(v), len(vt), len(faces))]
    body += ["v %.6f %.6f %.6f" % p for p in v]
    body += ["vt %.6f %.6f 0.000000" % p for p in vt]
    body += ["vn %.6f %.6f %.6f" % p for p in vn]
    return body + faces


def icon_mesh():
    """A bulb on a short neck around the y axis: 13 segments, a tip at each end, three rings."""
    segments = 13
    rings = [(210.0, 19.2), (165.0, 19.2), (140.0, 8.0)]
    top, bottom = 232.53, 126.875
    v = [(0.0, top, 0.0)]
    for y, r in rings:
        for s in range(segments):
            a = 2 * math.pi * s / segments
            v.append((r * math.cos(a), y, -r * math.sin(a)))
    v.append((0.0, bottom, 0.0))
    # Normals pointing away from the bulb's centre line, tilted at the tips.
    centre = (top + bottom) / 2
    vn = []
    for x, y, z in v:
        d = math.sqrt(x * x + (y - centre) ** 2 + z * z) or 1.0
        vn.append((x / d, (y - centre) / d, z / d))
    faces = []
    ring = lambda k, s: 1 + k * segments + s % segments
    c = lambda a: f"{a}//{a}"
    for s in range(segments):
        faces.append(f"f3 0 {c(0)} {c(ring(0, s))} {c(ring(0, s + 1))}")
    for k in range(2):
        for s in range(segments):
            faces.append("f4 0 " + " ".join(c(i) for i in (ring(k, s), ring(k + 1, s), ring(k + 1, s + 1), ring(k, s + 1))))
    end = len(v) - 1
    for s in range(segments):
        faces.append(f"f3 0 {c(ring(2, s + 1))} {c(ring(2, s))} {c(end)}")
    body = ["# icon: %d vertices, %d elements" % (len(v), len(faces))]
    body += ["v %.6f %.6f %.6f" % p for p in v]
    body += ["vn %.6f %.6f %.6f" % p for p in vn]
    return body + faces


# ------------------------------------------------------------------------------------ style set

# The sample letter's two contours, as the end points of their cubic segments.
OUTER = [(-1.216, -1.08), (26.216, 28.512), (6.128, 49.32), (-20.944, 20.016), (-14.392, 3.456)]
INNER = [(-2.152, 2.52), (-12.088, 14.544), (-2.152, 40.248), (8.0, 45.72), (16.496, 35.208)]


def contour_lines(ends):
    """One closed Bezier curve through the end points; each segment's handles sit at its thirds,
    pushed out from the contour's centre so the letter reads as rounded."""
    cx = sum(x for x, _ in ends) / len(ends)
    cy = sum(y for _, y in ends) / len(ends)
    pts = []
    for i, a in enumerate(ends):
        b = ends[(i + 1) % len(ends)]
        pts.append(a)
        for t in (1 / 3, 2 / 3):
            x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            pts.append((x + (x - cx) * 0.15, y + (y - cy) * 0.15))
    pts.append(ends[0])
    lines = [" cc 1 1", f" c 2 4 {len(pts)}"]
    lines += [f" p {i} {x:.6f} {y:.6f}" for i, (x, y) in enumerate(pts)]
    return lines


def write_style_set(path, template):
    with open(template) as f:
        text = f.read()
    letter = "\n".join([" ip 2"] + contour_lines(OUTER) + contour_lines(INNER))
    with open(path, "w") as f:
        f.write(text.replace("@LETTER@", letter))


def write(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_profiles(os.path.join(HERE, "profiles.txt"))
    write(os.path.join(HERE, "sphere.txt"), object_block("sphere", "sphere.obj", sphere_mesh()))
    icon = icon_mesh()
    write(os.path.join(HERE, "light_icon.txt"), object_block("lightIcon", "lightIcon.obj", icon))
    write(os.path.join(HERE, "direction_icon.txt"), object_block("directionIcon", "directionIcon.obj", icon))
    write_style_set(os.path.join(HERE, "style_set.txt"), os.path.join(HERE, "style_set.in"))
