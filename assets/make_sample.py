#!/usr/bin/env python3
"""Draws Fenwisp's sample photo: a shaded red apple with its stem and a leaf,
shot against a plain light-blue backdrop, so the see-through outline shows.
Writes assets/Fenwisp.bmp (24-bit) when run from the repository root."""
import math
import struct
import sys

W, H = 240, 240
BACKDROP = (200, 230, 255)


def shade(color, light):
    return tuple(max(0, min(255, int(c * light))) for c in color)


def pixel(x, y):
    # The apple: two overlapping discs, lit from the upper left.
    cx, cy, r = 120, 138, 88
    for ox in (-22, 22):
        dx, dy = (x - (cx + ox)) / r, (y - cy) / r
        if dx * dx + dy * dy <= 1.0:
            dz = math.sqrt(max(0.0, 1.0 - dx * dx - dy * dy))
            light = 0.35 + 0.75 * max(0.0, -0.5 * dx - 0.55 * dy + 0.67 * dz)
            if (x - 78) ** 2 + (y - 95) ** 2 < 120:  # highlight
                return (255, 236, 236)
            return shade((215, 30, 40), light)
    # The stem.
    if 116 <= x <= 124 and 30 <= y <= 62 and abs(x - 120 - (y - 46) * 0.12) < 4:
        return (96, 58, 30)
    # A leaf: an ellipse tilted up to the right.
    u, v = x - 150, y - 44
    a = math.radians(-25)
    ru, rv = u * math.cos(a) - v * math.sin(a), u * math.sin(a) + v * math.cos(a)
    if (ru / 30) ** 2 + (rv / 12) ** 2 <= 1.0:
        return (40, 150, 50) if rv < 0 else (30, 120, 40)
    return BACKDROP


def bmp():
    stride = (W * 3 + 3) & ~3
    rows = []
    for y in reversed(range(H)):
        row = b"".join(struct.pack("<BBB", *reversed(pixel(x, y))) for x in range(W))
        rows.append(row + b"\0" * (stride - W * 3))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return head + info + data


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/Fenwisp.bmp"
    with open(out, "wb") as f:
        f.write(bmp())
