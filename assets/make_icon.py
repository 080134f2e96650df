#!/usr/bin/env python3
"""Draws Fenwisp's program icon: 32 x 32, 16 colours, a black city skyline
with lit windows against a blue night sky with a few stars, inside a
one-pixel red frame. Writes app/fenwisp.ico (run from the repository root)."""
import struct
import sys

# The standard 16-colour palette (R, G, B).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, RED, YELLOW, BLUE, WHITE = 0, 4, 7, 9, 11, 12, 15
SIZE = 32

# Buildings: (left, right, top row), drawn from the ground up.
BUILDINGS = [(1, 5, 18), (5, 9, 12), (9, 12, 21), (12, 17, 8),
             (17, 20, 16), (20, 25, 11), (25, 28, 19), (28, 31, 14)]
STARS = [(4, 4, WHITE), (9, 3, YELLOW), (15, 5, WHITE), (22, 3, WHITE),
         (27, 6, YELLOW), (3, 10, WHITE), (25, 8, WHITE), (19, 2, SILVER)]


def draw():
    px = [[NAVY] * SIZE for _ in range(SIZE)]
    for y in range(1, 9):  # a brighter band of sky near the top
        for x in range(SIZE):
            if (x + y) % 7 == 0:
                px[y][x] = BLUE
    for x, y, c in STARS:
        px[y][x] = c
    for left, right, top in BUILDINGS:
        for y in range(top, SIZE - 1):
            for x in range(left, right):
                px[y][x] = BLACK
        # Lit windows: every other column and row, some left dark.
        for y in range(top + 2, SIZE - 3, 3):
            for x in range(left + 1, right - 1, 2):
                if (x * 7 + y * 3) % 5 != 0:
                    px[y][x] = YELLOW
    for i in range(SIZE):  # the one-pixel red frame
        px[0][i] = px[SIZE - 1][i] = px[i][0] = px[i][SIZE - 1] = RED
    return px


def ico(px):
    xor = b"".join(
        bytes((px[y][x] << 4) | px[y][x + 1] for x in range(0, SIZE, 2))
        for y in reversed(range(SIZE)))
    and_mask = b"\0" * (4 * SIZE)  # fully opaque
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0,
                         len(xor) + len(and_mask), 0, 0, 16, 0)
    image = header + palette + xor + and_mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + image


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "app/fenwisp.ico"
    with open(out, "wb") as f:
        f.write(ico(draw()))
