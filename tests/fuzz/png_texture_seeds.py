#!/usr/bin/env python3
"""Writes the seed inputs of the png_texture fuzz target into corpus/png_texture/: image
descriptions for every colour type and bit depth, with and without interlacing and
transparency, a few with edits, and PNG files made here with zlib (a good one, one of the
wrong size, one cut short, one of 16 bits per channel interlaced, which libpng's simplified
reader decodes wrong). The shipped content/textures/*.png are added by scripts/fuzz.sh.
The input format is the one the target's header describes."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "png_texture")
FORMATS = 15  # the target's table of colour type and bit depth pairs


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, depth, colour_type, interlace, rows, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def rgb8(width, height):
    rows = b"".join(b"\0" + bytes(v for x in range(width) for v in (x // 8 * 16, y // 8 * 16, 99))
                    for y in range(height))
    return png(width, height, 8, 2, 0, rows)


def rgb16_interlaced():
    # Adam7 passes of a 128x128 RGB image with 16-bit samples that change from pixel to pixel.
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)]
    out = bytearray()
    for x0, y0, dx, dy in passes:
        for y in range(y0, 128, dy):
            out.append(0)
            for x in range(x0, 128, dx):
                for c in range(3):
                    out += struct.pack(">H", (x % 8) * 8000 + (y % 8) * 900 + c * 300)
    # gAMA of the sRGB curve: the samples are meant as they stand.
    return png(128, 128, 16, 2, 1, bytes(out), chunk(b"gAMA", struct.pack(">I", 45455)))


def description(mode, format_index, flags, extra=b""):
    return bytes([mode, format_index, flags]) + b"\x2a\x55\x07" + extra


SEEDS = {}
for f in range(FORMATS):
    for flags, what in ((0, "plain"), (1, "interlaced"), (2, "transparent"), (1 | 2 | 4, "all"),
                        (8, "srgb")):
        SEEDS["image_%02d_%s" % (f, what)] = description(1, f, flags)
SEEDS["image_wrong_size"] = description(1, 5, 0x10, b"")[:3] + b"\x3f\x7f\x00"
SEEDS["image_split_idat"] = description(0x91, 13, 0xE0)
SEEDS["edited_header"] = description(2, 5, 0, bytes([16, 0, 0x40, 24, 0, 16, 28, 0, 1]))
SEEDS["edited_palette"] = description(2, 10, 2, bytes([40, 0, 0xFF, 41, 0, 0xFF, 60, 0, 0]))
SEEDS["edited_data"] = description(2, 13, 1, bytes([200, 0, 1, 201, 0, 2, 202, 0, 3]))

FILES = {
    "rgb8.png": rgb8(128, 128),
    "small.png": rgb8(64, 128),
    "cut.png": rgb8(128, 128)[:300],
    "text.png": b"not an image at all\n",
    "interlaced_rgb16.png": rgb16_interlaced(),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name + ".bin"), "wb") as f:
            f.write(data)
    for name, data in FILES.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
