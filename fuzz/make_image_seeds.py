#!/usr/bin/env python3
# Writes the seed files of fuzz_image_files into fuzz/image_seeds: small pictures of the kinds the
# image library has been seen to fail on, each in its plainest form. The first byte of a seed
# picks the file name's extension in the fuzz target (0 png, 2 bmp, 3 tga, 4 tif, 5 psd, 6 pcx,
# 7 ico, 8 gif); the rest is the file. Not run by the build: the seeds are committed.
import os
import struct
import zlib

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "image_seeds")
os.makedirs(here, exist_ok=True)


def seed(name, extension_index, data):
    with open(os.path.join(here, name), "wb") as out:
        out.write(bytes([extension_index]) + data)


def png(width, height, depth, color_type, raw_rows, plte=b"", trns=b""):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(
        b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 0))
    if plte:
        data += chunk(b"PLTE", plte)
    if trns:
        data += chunk(b"tRNS", trns)
    raw = b"".join(b"\0" + row for row in raw_rows)
    return data + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def bmp(width, height, bits, pixels, compression=0, palette=b""):
    offset = 14 + 40 + len(palette)
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels),
                        2835, 2835, len(palette) // 4, 0) + palette + pixels)


def targa(width, height, depth, descriptor, pixels, image_type=2):
    return struct.pack("<BBBHHBHHHHBB", 0, 0, image_type, 0, 0, 0, 0, 0, width, height, depth,
                       descriptor) + pixels


def tiff(width, height, samples, extra, pixels, tile=0):
    entries = []
    chunks = []
    if tile:
        for ty in range(0, height, tile):
            for tx in range(0, width, tile):
                t = bytearray(tile * tile * samples)
                for y in range(ty, min(height, ty + tile)):
                    for x in range(tx, min(width, tx + tile)):
                        for s in range(samples):
                            t[((y - ty) * tile + x - tx) * samples + s] = \
                                pixels[(y * width + x) * samples + s]
                chunks.append(bytes(t))
    else:
        chunks.append(pixels)
    offsets, at = [], 8
    for c in chunks:
        offsets.append(at)
        at += len(c)
    directory = at
    tags = [(256, 4, [width]), (257, 4, [height]), (258, 3, [8] * samples), (259, 3, [1]),
            (262, 3, [2 if samples >= 3 else 1]), (277, 3, [samples]), (284, 3, [1])]
    if tile:
        tags += [(322, 4, [tile]), (323, 4, [tile]), (324, 4, offsets),
                 (325, 4, [len(c) for c in chunks])]
    else:
        tags += [(273, 4, offsets), (278, 4, [height]), (279, 4, [len(chunks[0])])]
    if extra >= 0:
        tags.append((338, 3, [extra]))
    tags.sort()
    after = b""
    extra_at = directory + 2 + 12 * len(tags) + 4
    body = struct.pack("<H", len(tags))
    for tag, kind, values in tags:
        packed = b"".join(struct.pack("<H" if kind == 3 else "<I", v) for v in values)
        body += struct.pack("<HHI", tag, kind, len(values))
        if len(packed) <= 4:
            body += packed.ljust(4, b"\0")
        else:
            body += struct.pack("<I", extra_at + len(after))
            after += packed
    return b"II*\0" + struct.pack("<I", directory) + b"".join(chunks) + body + b"\0\0\0\0" + after


def psd(width, height, channels, planes):
    return (b"8BPS" + struct.pack(">H6xHIIHH", 1, channels, height, width, 8, 3) +
            struct.pack(">IIIH", 0, 0, 0, 0) + planes)


def pcx(width, height, rgb):
    row_bytes = (width + 1) & ~1
    header = bytearray(128)
    header[0:4] = bytes([0x0A, 5, 1, 8])
    struct.pack_into("<HHHH", header, 4, 0, 0, width - 1, height - 1)
    header[65] = 3
    struct.pack_into("<HH", header, 66, row_bytes, 1)
    body = bytearray()
    for y in range(height):
        for plane in range(3):
            for x in range(row_bytes):
                v = rgb[(y * width + x) * 3 + plane] if x < width else 0
                if v >= 0xC0:
                    body.append(0xC1)
                body.append(v)
    return bytes(header) + bytes(body)


def ico(size, bgra):
    image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0) + bgra
    image += bytes(((size + 31) // 32) * 4 * size)
    return struct.pack("<HHHBBBBHHII", 0, 1, 1, size, size, 0, 0, 1, 32, len(image), 22) + image


def gif(width, height, palette, indices, transparent):
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + palette.ljust(768, b"\0")
    out += bytes([0x21, 0xF9, 4, 1, 0, 0, transparent, 0, 0x2C]) + struct.pack(
        "<HHHHB", 0, 0, width, height, 0) + bytes([8])
    codes, bits, count = bytearray(), 0, 0
    def emit(code):
        nonlocal bits, count
        bits |= code << count
        count += 9
        while count >= 8:
            codes.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    for i, v in enumerate(indices):
        if i % 250 == 0:
            emit(256)
        emit(v)
    emit(257)
    if count:
        codes.append(bits & 0xFF)
    for at in range(0, len(codes), 255):
        block = codes[at:at + 255]
        out += bytes([len(block)]) + bytes(block)
    return out + b"\0;"


ramp = bytes((i * 7) & 0xFF for i in range(24 * 16 * 4))
seed("palette-transparency.png", 0,
     png(4, 2, 8, 3, [bytes([0, 1, 2, 3]), bytes([3, 2, 1, 0])],
         plte=bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9]), trns=bytes([0, 128])))
seed("rgba.png", 0, png(16, 16, 8, 6, [ramp[y * 64:y * 64 + 64] for y in range(16)]))
seed("zero-alpha.bmp", 2, bmp(4, 4, 32, bytes(b if i % 4 != 3 else 0 for i, b in
                                                  enumerate(ramp[:64]))))
seed("runs.bmp", 2, bmp(16, 16, 8, bytes([16, 1] * 16 + [0, 1]), 1, bytes(1024)))
seed("alpha16.tga", 3, targa(4, 2, 16, 0x21, ramp[:16]))
seed("alpha16-runs.tga", 3, targa(4, 2, 16, 0x21, bytes([0x83, 0x00, 0xFC, 0x03]) +
                                  ramp[:8], 10))
seed("grey-alpha-tiles.tif", 4, tiff(24, 16, 2, 2, ramp[:24 * 16 * 2], 16))
seed("associated.tif", 4, tiff(8, 4, 4, 1, ramp[:8 * 4 * 4]))
seed("planes.psd", 5, psd(8, 8, 3, ramp[:8 * 8 * 3]))
seed("colour.pcx", 6, pcx(8, 4, ramp[:8 * 4 * 3]))
seed("icon.ico", 7, ico(16, ramp[:16 * 16 * 4]))
seed("transparent.gif", 8, gif(4, 4, bytes([200, 0, 0, 0, 200, 0, 0, 0, 200]),
                               [i % 3 for i in range(16)], 2))
