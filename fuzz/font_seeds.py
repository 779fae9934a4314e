#!/usr/bin/env python3
"""Seeds for the font fuzz targets from the installed fonts.

    fuzz/font_seeds.py <cff corpus folder> <type1 corpus folder>

The "CFF " table of every OpenType font with PostScript outlines goes to the first folder; every
Type 1 font (PFB or PFA) goes to the second with its private part decrypted after the line
holding "eexec", the form fuzz_type1 takes.
"""
import glob
import os
import struct
import sys

FOLDERS = ["/usr/share/fonts/opentype", "/usr/share/fonts/type1", "/usr/share/fonts/X11/Type1"]


def cff_table(data):
    if data[:4] != b"OTTO":
        return None
    (count,) = struct.unpack(">H", data[4:6])
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if tag == b"CFF ":
            return data[offset:offset + length]
    return None


def decrypt(cipher, key=55665):
    plain = bytearray()
    for c in cipher:
        plain.append(c ^ (key >> 8))
        key = ((c + key) * 52845 + 22719) & 0xFFFF
    return bytes(plain)


def type1_plain(data):
    if data[:1] == b"\x80":  # PFB segments
        clear, cipher, pos = b"", b"", 0
        while pos + 6 <= len(data) and data[pos] == 0x80 and data[pos + 1] in (1, 2):
            (length,) = struct.unpack("<I", data[pos + 2:pos + 6])
            body = data[pos + 6:pos + 6 + length]
            if data[pos + 1] == 1 and not cipher:
                clear += body
            elif data[pos + 1] == 2:
                cipher += body
            pos += 6 + length
    else:  # PFA: after "eexec" and its blanks, hexadecimal digits or raw bytes
        at = data.find(b"eexec")
        if at < 0:
            return None
        clear, rest = data[:at + 5], data[at + 5:].lstrip(b" \t\r\n")
        hexdigits = b"0123456789abcdefABCDEF"
        if len(rest) >= 4 and all(c in hexdigits for c in rest[:4]):
            digits = bytearray()
            for c in rest:
                if c in hexdigits:
                    digits.append(c)
                elif c not in b" \t\r\n":
                    break
            cipher = bytes.fromhex(digits[: len(digits) // 2 * 2].decode())
        else:
            cipher = rest
    at = clear.find(b"eexec")
    if at < 0 or not cipher:
        return None
    return clear[:at + 5] + b"\n" + decrypt(cipher)


def main():
    cff_folder, type1_folder = sys.argv[1:3]
    os.makedirs(cff_folder, exist_ok=True)
    os.makedirs(type1_folder, exist_ok=True)
    for folder in FOLDERS:
        for path in sorted(glob.glob(folder + "/**/*", recursive=True)):
            if not os.path.isfile(path):
                continue
            name = os.path.basename(path)
            lower = name.lower()
            with open(path, "rb") as f:
                data = f.read()
            if lower.endswith(".otf"):
                table = cff_table(data)
                out, folder_out = table, cff_folder
            elif lower.endswith((".pfb", ".pfa", ".t1")):
                out, folder_out = type1_plain(data), type1_folder
            else:
                continue
            if out:
                with open(os.path.join(folder_out, name), "wb") as f:
                    f.write(out)


if __name__ == "__main__":
    main()
