#!/usr/bin/env python3
"""Draws CanalSweep's page icons (a work boat on a canal) as PNG files, with nothing but the
standard library: make_web_icons.py OUT_DIR writes icon-192.png and icon-512.png. The picture
keeps to the middle 80 % so that a round or squircle mask leaves it whole."""
import math
import struct
import sys
import zlib


def colour(hex_text):
    return tuple(int(hex_text[i:i + 2], 16) for i in (1, 3, 5))


SKY_TOP, SKY_LOW = colour("#2a8bb0"), colour("#1b5e7a")
WATER, WAVE = colour("#0f4c66"), colour("#5fd0ff")
HULL, HULL_EDGE = colour("#f08c1e"), colour("#b85f00")
CABIN, WINDOW = colour("#f4f7f8"), colour("#1b5e7a")
STACK, TRASH = colour("#e04a3c"), colour("#7ccf4f")


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def paint(u, v):
    """Colour at (u, v) in 0..1, v down."""
    if v < 0.58:
        t = v / 0.58
        c = tuple(a + (b - a) * t for a, b in zip(SKY_TOP, SKY_LOW))
    else:
        c = WATER
        # Two rows of waves.
        for row in (0.70, 0.82):
            crest = row + 0.015 * math.sin((u * 9 + row * 7) * math.pi)
            if abs(v - crest) < 0.012 and 0.14 < u < 0.86:
                c = WAVE
    # A floating bottle and a crate: the trash being swept.
    if (u - 0.22) ** 2 + (v - 0.64) ** 2 < 0.035 ** 2:
        c = TRASH
    if 0.76 < u < 0.83 and 0.60 < v < 0.66:
        c = colour("#c9a35c")
    # The boat: hull, cabin with a window, funnel.
    hull = [(0.20, 0.50), (0.80, 0.50), (0.70, 0.64), (0.30, 0.64)]
    if inside_polygon(u, v, hull):
        c = HULL_EDGE if v > 0.60 else HULL
    if 0.40 < u < 0.64 and 0.33 < v < 0.50:
        c = CABIN
        if 0.45 < u < 0.59 and 0.37 < v < 0.43:
            c = WINDOW
    if 0.50 < u < 0.58 and 0.22 < v < 0.33:
        c = STACK
    return c


def icon(size, samples=2):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = paint((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    for k in range(3):
                        acc[k] += c[k]
            n = samples * samples
            rows.extend(int(round(a / n)) for a in acc)
            rows.append(255)
    return png(size, size, bytes(rows))


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_web_icons.py OUT_DIR")
    for size in (192, 512):
        with open(f"{sys.argv[1]}/icon-{size}.png", "wb") as out:
            out.write(icon(size))


if __name__ == "__main__":
    main()
