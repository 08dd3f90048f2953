#!/usr/bin/env python3
"""The game's icon, drawn from its own art: the gold key sprite, cut out of its 128x128
image and enlarged by whole pixels onto a transparent square of each size asked for.

    make_icon.py SPRITE.png SIZE OUT.png
    make_icon.py SPRITE.png ico OUT.ico     the Windows icon: 24 to 256 pixels in one file

The sprites are pixel art of 32x32 cells, each cell a 4x4 block of the image; the icon
takes one pixel per cell, then scales the cut-out by the largest whole factor that leaves
a margin. Only the standard library is used."""

import struct
import sys
import zlib

CELL = 4  # image pixels per cell of the pixel art


def read_png(path):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGB or RGBA PNG without interlace."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA PNGs without interlace")
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        previous = line
        rows.append([tuple(line[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
    return width, height, rows


def write_png(path, size, pixels):
    with open(path, "wb") as out:
        out.write(png_bytes(size, pixels))


def key_cells(path):
    """The sprite's first block of opaque rows (the key, above its floor shadow), one pixel
    per cell, cut to its width."""
    width, height, rows = read_png(path)
    cells = [[rows[y][x] for x in range(0, width, CELL)] for y in range(0, height, CELL)]
    opaque = [any(p[3] for p in row) for row in cells]
    top = opaque.index(True)
    bottom = top
    while bottom < len(cells) and opaque[bottom]:
        bottom += 1
    block = cells[top:bottom]
    columns = [x for x in range(len(block[0])) if any(row[x][3] for row in block)]
    return [row[columns[0]:columns[-1] + 1] for row in block]


def icon_pixels(art, size):
    """The art enlarged onto a transparent square of size pixels, rows of (r, g, b, a)."""
    h, w = len(art), len(art[0])
    scale = max(1, (size * 15 // 16) // max(w, h))
    left, top = (size - w * scale) // 2, (size - h * scale) // 2
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(h * scale):
        for x in range(w * scale):
            pixels[top + y][left + x] = art[y // scale][x // scale]
    return pixels


# The key is 20 cells wide: from 24 pixels up it is drawn a cell per pixel or more; Windows
# makes the 16-pixel icon from these.
ICO_SIZES = (24, 32, 48, 64, 256)


def png_bytes(size, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib_bytes(size, pixels):
    """An icon image as Windows draws it everywhere: a 32-bit bitmap, rows bottom up, its
    height doubled for the AND mask after it (all 0: the alpha channel decides)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    return header + colours + bytes(mask_row * size)


def write_ico(path, art):
    """An .ico with every size of ICO_SIZES: bitmaps up to 64 pixels, PNG for 256."""
    images = []
    for size in ICO_SIZES:
        pixels = icon_pixels(art, size)
        images.append((size, png_bytes(size, pixels) if size >= 256 else dib_bytes(size, pixels)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as file:
        file.write(out + b"".join(data for _, data in images))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    art = key_cells(sys.argv[1])
    if sys.argv[2] == "ico":
        write_ico(sys.argv[3], art)
        return
    size = int(sys.argv[2])
    write_png(sys.argv[3], size, icon_pixels(art, size))


if __name__ == "__main__":
    main()
