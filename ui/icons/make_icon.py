#!/usr/bin/env python3
"""Draws the program's icon, a log sheet under a Yagi antenna, as a 32 x 32, 16-colour ICO
and the same picture as a PNG. Run from this folder to regenerate both files."""
import struct
import zlib

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, NAVY, SILVER, GRAY, RED, BLUE, WHITE = 0, 4, 7, 8, 9, 12, 15
SIZE = 32


def draw():
    """A grid of palette indices; None is transparent."""
    grid = [[None] * SIZE for _ in range(SIZE)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                grid[y][x] = colour

    # The sheet with its shadow, header band and ruled contact lines.
    rect(7, 11, 28, 31, GRAY)
    rect(5, 9, 26, 29, WHITE)
    for x in range(5, 27):
        grid[9][x] = grid[29][x] = BLACK
    for y in range(9, 30):
        grid[y][5] = grid[y][26] = BLACK
    rect(7, 11, 24, 13, NAVY)
    for y in range(16, 28, 3):
        rect(7, y, 24, y, BLUE)
        rect(14, y - 1, 14, y, SILVER)
    # The antenna: a mast and three elements above the sheet.
    rect(15, 0, 16, 8, BLACK)
    for y, half in ((1, 7), (4, 9), (7, 6)):
        rect(16 - half, y, 15 + half, y, RED)
    return grid


def ico(grid):
    rows = []
    for y in reversed(range(SIZE)):  # bitmaps run bottom up
        row = bytearray()
        for x in range(0, SIZE, 2):
            a, b = (grid[y][x] or 0), (grid[y][x + 1] or 0)
            row.append((a << 4) | b)
        rows.append(bytes(row))
    xor = b"".join(rows)
    mask = bytearray()
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if grid[y][x] is None else 0)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image = header + palette + xor + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 22)
    return directory + image


def png(grid):
    raw = bytearray()
    for row in grid:
        raw.append(0)
        for index in row:
            raw += bytes(PALETTE[index] + (255,)) if index is not None else b"\0\0\0\0"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    picture = draw()
    with open("MAINICON.ico", "wb") as out:
        out.write(ico(picture))
    with open("MAINICON.png", "wb") as out:
        out.write(png(picture))
