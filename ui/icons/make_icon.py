#!/usr/bin/env python3
"""Draws the program's icon, a log sheet under a Yagi antenna. Run from this folder to
regenerate the files:
- MAINICON.ico, the program's own icon resource: one 32 x 32 image in 16 colours, as the
  program has always carried it, and MAINICON.png, the same picture for the Linux window;
- Quillbeck.ico, the icon that Windows shows for the installed program and its .cbr files:
  the same picture at 16 (drawn anew for that size), 32, 48 and 256 pixels in true colour
  with an alpha channel (the
  256-pixel image as PNG, as Windows stores it), so that large-icon views and screens of 144
  dpi show a picture drawn at their size instead of a blown-up 32-pixel one;
- quillbeck-SIZE.png, the other sizes for the Linux desktop's icon theme (its 32-pixel image
  is MAINICON.png)."""
import struct
import zlib

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, NAVY, SILVER, GRAY, RED, BLUE, WHITE = 0, 4, 7, 8, 9, 12, 15
SIZE = 32


def fill(grid, x0, y0, x1, y1, colour):
    """Paints the cells from (x0, y0) to (x1, y1), both included."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            grid[y][x] = colour


def draw():
    """A grid of palette indices; None is transparent."""
    grid = [[None] * SIZE for _ in range(SIZE)]

    # The sheet with its shadow, header band and ruled contact lines.
    fill(grid, 7, 11, 28, 31, GRAY)
    fill(grid, 5, 9, 26, 29, WHITE)
    for x in range(5, 27):
        grid[9][x] = grid[29][x] = BLACK
    for y in range(9, 30):
        grid[y][5] = grid[y][26] = BLACK
    fill(grid, 7, 11, 24, 13, NAVY)
    for y in range(16, 28, 3):
        fill(grid, 7, y, 24, y, BLUE)
        fill(grid, 14, y - 1, 14, y, SILVER)
    # The antenna: a mast and three elements above the sheet.
    fill(grid, 15, 0, 16, 8, BLACK)
    for y, half in ((1, 7), (4, 9), (7, 6)):
        fill(grid, 16 - half, y, 15 + half, y, RED)
    return grid


def draw_small():
    """The same picture drawn anew for 16 pixels, one cell to a pixel: shrunk from the 32-cell
    drawing, the antenna's one-cell elements and the sheet's edge would come out half
    transparent and faint. Every pixel is opaque or clear."""
    small = 16
    grid = [[None] * small for _ in range(small)]

    fill(grid, 4, 6, 14, 15, GRAY)
    fill(grid, 3, 5, 13, 14, WHITE)
    for x in range(3, 14):
        grid[5][x] = grid[14][x] = BLACK
    for y in range(5, 15):
        grid[y][3] = grid[y][13] = BLACK
    fill(grid, 4, 6, 12, 7, NAVY)
    for y in (9, 11, 13):
        fill(grid, 4, y, 12, y, BLUE)
        fill(grid, 7, y, 7, y, SILVER)
    fill(grid, 7, 0, 8, 4, BLACK)
    for y, x0, x1 in ((0, 4, 11), (2, 3, 12), (4, 5, 10)):
        fill(grid, x0, y, x1, y, RED)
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


SIZES = (16, 32, 48, 256)
SUBSAMPLES = 8


def render(grid, size):
    """The picture at size x size in RGBA: each pixel the average of the picture's cells under
    it, so every size shows the same drawing (sharp at multiples of its own size, softened
    between)."""
    cells = len(grid)
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            red = green = blue = alpha = 0
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    cell_y = (y * SUBSAMPLES + sy) * cells // (size * SUBSAMPLES)
                    cell_x = (x * SUBSAMPLES + sx) * cells // (size * SUBSAMPLES)
                    index = grid[cell_y][cell_x]
                    if index is not None:
                        r, g, b = PALETTE[index]
                        red, green, blue, alpha = red + r, green + g, blue + b, alpha + 1
            if alpha:
                row.append((round(red / alpha), round(green / alpha), round(blue / alpha),
                            round(255 * alpha / SUBSAMPLES ** 2)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def png_of(pixels):
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def bitmap_of(pixels):
    """A 32-bit icon image: the header, the BGRA rows bottom up, and the AND mask (a pixel
    with no alpha at all is transparent there too, for programs that read only the mask)."""
    size = len(pixels)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + bytes(mask)


def true_colour_ico(renders):
    """The icon file of every size in SIZES, from the pictures rendered at them."""
    images = [(size, png_of(renders[size]) if size == 256 else bitmap_of(renders[size]))
              for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + b"".join(image for _, image in images)


if __name__ == "__main__":
    picture = draw()
    renders = {size: render(draw_small() if size == 16 else picture, size) for size in SIZES}
    with open("MAINICON.ico", "wb") as out:
        out.write(ico(picture))
    with open("MAINICON.png", "wb") as out:
        out.write(png_of(renders[32]))
    with open("Quillbeck.ico", "wb") as out:
        out.write(true_colour_ico(renders))
    for size in (16, 48, 256):
        with open(f"quillbeck-{size}.png", "wb") as out:
            out.write(png_of(renders[size]))
