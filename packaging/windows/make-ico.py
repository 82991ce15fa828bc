#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Joins PNG images into one Windows icon file (each image stored as PNG, which
# Windows reads at every size since Vista).
# Usage: make-ico.py OUTPUT.ico IMAGE.png...
import struct
import sys


def size_of(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        raise SystemExit("make-ico: not a PNG image")
    return struct.unpack(">II", png[16:24])


def main():
    output, images = sys.argv[1], [open(name, "rb").read() for name in sys.argv[2:]]
    if not images:
        raise SystemExit("make-ico: no images")
    header = struct.pack("<HHH", 0, 1, len(images))
    entries = b""
    offset = len(header) + 16 * len(images)
    for png in images:
        width, height = size_of(png)
        if width > 256 or height > 256:
            raise SystemExit("make-ico: an icon image is at most 256 pixels wide")
        # 256 is written as 0.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    with open(output, "wb") as out:
        out.write(header + entries + b"".join(images))


main()
