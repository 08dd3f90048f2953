#!/usr/bin/env python3
"""The game's icon, drawn from its own art: the gold key sprite, cut out of its 128x128
image and enlarged by whole pixels onto a transparent square of each size asked for.

    make_icon.py SPRITE.png SIZE OUT.png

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
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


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


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    art, size = key_cells(sys.argv[1]), int(sys.argv[2])
    h, w = len(art), len(art[0])
    scale = max(1, (size * 15 // 16) // max(w, h))
    left, top = (size - w * scale) // 2, (size - h * scale) // 2
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(h * scale):
        for x in range(w * scale):
            pixels[top + y][left + x] = art[y // scale][x // scale]
    write_png(sys.argv[3], size, pixels)


if __name__ == "__main__":
    main()
