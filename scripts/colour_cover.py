#!/usr/bin/env python3
"""How much of a screenshot its most common colours cover: for each PNG, the share of pixels
in the single most common exact colour and in the ten most common, then the medians.

    scripts/colour_cover.py shot1.png shot2.png ...

Reads the 8-bit RGB/RGBA PNGs the game writes, with only the standard library."""
import statistics
import struct
import sys
import zlib
from collections import Counter


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def cover(path):
    w, h, ch, rows = read_png(path)
    counts = Counter()
    for line in rows:
        counts.update(line[i:i + 3] for i in range(0, len(line), ch))
    top = counts.most_common(10)
    n = w * h
    return top[0][1] / n, sum(c for _, c in top) / n, top[0][0]


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    ones, tens = [], []
    for path in sys.argv[1:]:
        one, ten, colour = cover(path)
        ones.append(one)
        tens.append(ten)
        print(f"{path}: top colour #{colour.hex()} {one:.1%}, top ten {ten:.1%}")
    print(f"median of {len(ones)}: top colour {statistics.median(ones):.1%}, "
          f"top ten {statistics.median(tens):.1%}; worst: {max(ones):.1%}, {max(tens):.1%}")


if __name__ == "__main__":
    main()
