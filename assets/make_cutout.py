#!/usr/bin/env python3
"""Draws a PNG cut-out of the sample photo's apple: the apple, its stem and
leaf on a transparent background, with smooth (partly transparent) edges and
a soft shadow, the kind of picture a photo editor exports. Used for the
README's screenshot of a cut-out on the desktop; writes the PNG to the path
given (default build/cutout.png) when run from the repository root."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sample  # noqa: E402  (the apple itself)

W, H = make_sample.W, make_sample.H
SAMPLES = 4                # 4 x 4 samples a pixel for the edges
SHADOW = (7, 9, 5, 0.45)   # offset x, y, blur radius, darkness


def coverage_and_colour():
    cover = [[0.0] * W for _ in range(H)]
    colour = [[(0, 0, 0)] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            hits, r, g, b = 0, 0, 0, 0
            for j in range(SAMPLES):
                for i in range(SAMPLES):
                    c = make_sample.pixel(x + (i + 0.5) / SAMPLES - 0.5, y + (j + 0.5) / SAMPLES - 0.5)
                    if c != make_sample.BACKDROP:
                        hits += 1
                        r, g, b = r + c[0], g + c[1], b + c[2]
            if hits:
                cover[y][x] = hits / SAMPLES ** 2
                colour[y][x] = (r // hits, g // hits, b // hits)
    return cover, colour


def blurred(cover, dx, dy, radius):
    """The coverage moved by (dx, dy) and box-blurred twice."""
    moved = [[cover[y - dy][x - dx] if 0 <= y - dy < H and 0 <= x - dx < W else 0.0
              for x in range(W)] for y in range(H)]
    for _ in range(2):
        rows = [[sum(row[max(0, x - radius):x + radius + 1]) / (2 * radius + 1) for x in range(W)]
                for row in moved]
        moved = [[sum(rows[yy][x] for yy in range(max(0, y - radius), min(H, y + radius + 1)))
                  / (2 * radius + 1) for x in range(W)] for y in range(H)]
    return moved


def png(cover, colour, shadow):
    rows = []
    for y in range(H):
        row = bytearray(b"\0")
        for x in range(W):
            a = cover[y][x]
            s = shadow[y][x] * SHADOW[3] * (1 - a)  # the shadow shows only beside the apple
            alpha = a + s
            r, g, b = (int(round(c * a / alpha)) if alpha else 0 for c in colour[y][x])
            row += bytes((r, g, b, int(round(alpha * 255))))
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "build/cutout.png"
    cover, colour = coverage_and_colour()
    shadow = blurred(cover, SHADOW[0], SHADOW[1], SHADOW[2])
    with open(out, "wb") as f:
        f.write(png(cover, colour, shadow))
