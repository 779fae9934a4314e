#!/usr/bin/env python3
"""Seeds for the model reader fuzz targets, written from the formats' layouts.

    fuzz/make_model_seeds.py [seeds folder]

Under the seeds folder (fuzz/seeds by default) it writes c4d/, dxf/ and fact/: a small file of
each format with a material, two objects or groups and both polygon forms.
"""
import os
import struct
import sys


def be32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def c4d_chunk(ident, content):
    return be32(ident) + be32(len(content)) + content


def c4d_list(chunks):
    return b"".join(chunks) + bytes(8)


def c4d_string(text):
    return struct.pack(">H", len(text)) + text.encode()


def c4d_file():
    colour = struct.pack(">4f", 1, 0.5, 0, 1) + b"\0\0" + struct.pack(">f", 0) + be32(2)
    colour += struct.pack(">3f", 0.5, 0.5, 0.5) + bytes(28)
    material = c4d_chunk(0x1647, c4d_list([
        c4d_chunk(0x1648, c4d_string("Paint") + bytes(13) + be32(0)),
        c4d_chunk(0x170C, colour)]))
    vectors = [(1, 2, -3), (1, 0, 0), (0, 1, 0), (0, 0, 1), (0, 0, 0), (1, 1, 1), (0, 0, 0)]
    placement = be32(0) + be32(4) + b"".join(struct.pack(">3f", *v) for v in vectors)
    points = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1)]
    obj = c4d_chunk(0x139C, c4d_list([
        c4d_chunk(0x13EC, b""),
        c4d_chunk(0x139D, placement + c4d_string("Box")),
        c4d_chunk(0x15F2, be32(5) + be32(0) + b"\0\0" + struct.pack(">10f", *range(10))),
        c4d_chunk(0x15E2, be32(1) + be32(0) + struct.pack(">4H", 0, 1, 2, 3)),
        c4d_chunk(0x1615, be32(1) + be32(0) + struct.pack(">3I", 0, 1, 4)),
        c4d_chunk(0x15E0, be32(5) + be32(0) + b"".join(struct.pack(">3f", *p) for p in points)),
        c4d_chunk(0x15F0, bytes(60) + b"\1\0\0" + be32(2) + be32(1))]))
    body = c4d_list([material, obj, c4d_chunk(0x07D0, bytes(132))])
    return b"MC50" + be32(len(body)) + b"DOK5" + be32(5190) + body


def dxf_file():
    lines = ["999", "seed", "  0", "SECTION", "  2", "ENTITIES"]
    for layer, colour, z in (("Wall", 1, 0.0), ("Roof", 5, 1.5), ("Wall", 252, 2.0)):
        lines += ["  0", "3DFACE", "  8", layer, " 62", str(colour)]
        for c in range(4):
            lines += ["1%d" % c, "%f" % (c % 2), "2%d" % c, "%f" % z, "3%d" % c, "%f" % (c // 2)]
    lines += ["  0", "ENDSEC", "  0", "EOF"]
    return ("\r\n".join(lines) + "\r\n").encode()


def extended(value):
    if value == 0:
        return bytes(12)
    import math
    fraction, exponent = math.frexp(abs(value))
    word = (exponent + 16382) | (0x8000 if value < 0 else 0)
    return struct.pack("<Q", int(fraction * 2 ** 64)) + b"\0\0" + struct.pack("<H", word)


def fact_chunk(ident, content):
    return ident + be32(len(content)) + content


def fact_form(kind, chunks):
    return fact_chunk(b"FORM", kind + b"".join(chunks))


def fact_group(name, points, polygons, children):
    identity = b"".join(extended(1.0 if i % 5 == 0 else 0.0) for i in range(16))
    info = be32(len(points)) + be32(len(polygons)) + be32(0) + bytes(24) + be32(0x24600007)
    info += bytes([len(name)]) + name.encode() + bytes(31 - len(name)) + be32(0) + b"\0\0"
    info += identity * 4 + be32(children) * 2 + be32(0)
    placement = b"".join(extended(v) for v in (0, 0, 0, 0.5, 0, 0, 0, 30, 0, 1, 1, 1))
    attributes = struct.pack(">H", 10) + b"\xff\xff\x80\x00" + bytes(52)
    cord = b"".join(struct.pack(">3f", *p) for p in points)
    elem = b"".join(b"\0\0\xff\x80\x80\x80" + bytes(p + [0] * (4 - len(p))) for p in polygons)
    return fact_form(b"GRUP", [
        fact_form(b"GHDR", [fact_chunk(b"GINF", info), fact_chunk(b"GLNK", bytes(522)),
                            fact_chunk(b"GSTR", placement), fact_chunk(b"GATR", attributes)]),
        fact_chunk(b"CORD", cord), fact_chunk(b"NVRT", struct.pack(">3f", 0, 0, 1) * len(points)),
        fact_chunk(b"TVRT", bytes(12 * len(points))), fact_chunk(b"ELEM", elem)])


def fact_file():
    square = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
    header = fact_form(b"FHDR", [fact_chunk(b"TVER", be32(0) + b"\xb6\x63\xf2\x2f")])
    return fact_form(b"3DFL", [header, fact_group("Parent", square, [[1, 2, 3, 4]], 1),
                               fact_group("Child1", square, [[1, 2, 3]], 0)])


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "fuzz/seeds"
    for folder, name, data in (("c4d", "box.c4d", c4d_file()), ("dxf", "layers.dxf", dxf_file()),
                               ("fact", "groups.fac", fact_file())):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        with open(os.path.join(root, folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
