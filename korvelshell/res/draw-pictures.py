#!/usr/bin/env python3
"""Draws the property page's pictures (72 x 72, 256 colours, magenta shows
through) and the hand cursor. Run from this folder; the outputs are kept in
the repository so that the build needs no image tools."""
import math
import struct

SIZE = 72
PALETTE = [
    (0xFF, 0x00, 0xFF),  # 0 transparent
    (0x10, 0x10, 0x10),  # 1 disc
    (0x38, 0x38, 0x38),  # 2 groove
    (0x90, 0x90, 0x90),  # 3 grey label
    (0xE8, 0x8A, 0x1C),  # 4 orange label
    (0x2A, 0x5C, 0xC8),  # 5 blue label
    (0xD0, 0x20, 0x20),  # 6 red
    (0xFF, 0xFF, 0xFF),  # 7 white
]


def disc(label, cross=False):
    pixels = [[0] * SIZE for _ in range(SIZE)]
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - c, y - c)
            if r > 34:
                continue
            if r < 3:
                pixels[y][x] = 7                     # spindle hole
            elif r < 13:
                pixels[y][x] = label
            else:
                pixels[y][x] = 2 if int(r) % 4 == 0 else 1
    if cross:
        for i in range(14, SIZE - 14):
            for d in (-2, -1, 0, 1, 2):
                for (x, y) in ((i + d, i), (SIZE - 1 - i + d, i)):
                    if 0 <= x < SIZE:
                        pixels[y][x] = 6
    return pixels


def write_bmp(name, pixels):
    row = SIZE  # 72 bytes: already a multiple of 4
    image = bytearray()
    for y in reversed(range(SIZE)):
        image += bytes(pixels[y])
    palette = bytearray()
    for i in range(256):
        r, g, b = PALETTE[i] if i < len(PALETTE) else (0, 0, 0)
        palette += bytes((b, g, r, 0))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, row * SIZE, 2835, 2835, 256, 0)
    with open(name, "wb") as f:
        f.write(header + info + palette + image)


HAND = """
......##........................
.....#..#.......................
.....#..#.......................
.....#..#.......................
.....#..#.......................
.....#..###.....................
.....#..#..###..................
.....#..#..#..##................
..##.#..#..#..#.#...............
.#..##........#..#..............
.#...#...........#..............
..#..............#..............
..#..............#..............
...#.............#..............
...#............#...............
....#...........#...............
....#..........#................
.....#.........#................
.....#.........#................
.....##########.................
"""


def write_cursor(name):
    rows = [r for r in HAND.strip().splitlines()]
    shape = [[0] * 32 for _ in range(32)]  # 0 outside, 1 outline, 2 inside
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch == "#":
                shape[y][x] = 1
    # Fill the inside of the outline row by row.
    for y, r in enumerate(rows):
        xs = [x for x, ch in enumerate(r) if ch == "#"]
        if len(xs) >= 2:
            for x in range(xs[0] + 1, xs[-1]):
                if shape[y][x] == 0:
                    shape[y][x] = 2
    xor = bytearray()
    andm = bytearray()
    for y in reversed(range(32)):
        xbits = abits = 0
        for x in range(32):
            xbits = (xbits << 1) | (1 if shape[y][x] == 2 else 0)     # white inside
            abits = (abits << 1) | (1 if shape[y][x] == 0 else 0)     # screen outside
        xor += struct.pack(">I", xbits)
        andm += struct.pack(">I", abits)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    body = info + palette + xor + andm
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, 6, 0, len(body), 6 + 16)
    with open(name, "wb") as f:
        f.write(header + entry + body)


write_bmp("NoInformation.bmp", disc(3))
write_bmp("DefaultPicture.bmp", disc(4))
write_bmp("TrackPicture.bmp", disc(5))
write_bmp("MissingPicture.bmp", disc(3, cross=True))
write_cursor("Hand.cur")
