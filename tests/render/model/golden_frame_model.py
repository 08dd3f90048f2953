#!/usr/bin/env python3
"""A model of the 3D view of the default level, written apart from the engine's renderer.

It builds the angle tables, the wall textures the default level shows, the default level
itself and the flat-light wall view from their rules, with Python integers and explicit
32-bit wrapping, and renders the start view: the player at (160, 160) facing angle 0.
The result is a screenshot file (the 54-byte bitmap header and the 320x240 pixels), the
form of tests/render/golden/default_level_160_160_0.bmp.

    golden_frame_model.py --check FILE   compare FILE with the model; exit 1 on a difference
    golden_frame_model.py --write FILE   write the model's frame to FILE
"""
import math
import struct
import sys

WIDTH, HEIGHT = 320, 240
FAR_DISTANCE = 0x3FFFFFFF


def i32(value):
    """The low 32 bits of value as a signed number."""
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


# --- Angle tables: 512 steps to the turn, and the ray offset of each screen column ------

COS = [round(math.cos(i * math.pi / 256) * 65536) for i in range(512)]
SIN = [round(math.sin(i * math.pi / 256) * 65536) for i in range(512)]
COLUMN_ANGLE = [round(math.atan((c - 160) / 160 * 0.6681786179542542) * 81.4873275756836)
                for c in range(WIDTH)]
COLUMN_COS = [COS[a & 511] for a in COLUMN_ANGLE]


# --- The wall textures of the default level (codes 1, 2, 3, 4, 5 and 7) -----------------

def brick(u, v):
    shift = 16 if v & 16 else 0
    if (v & 15) in (0, 1) or ((u + shift) & 31) in (0, 1):
        return 0x555555
    return 0x852215 + ((u ^ v) & 7) * 4


def planks(u, v):
    return 0x201005 if (u & 31) == 0 else 0x683A12 + (v & 3) * 8


def blocks(u, v):
    if (u & 31) == 0 or (v & 31) == 0:
        return 0x222222
    return 0x555555 + ((3 * u + v) & 15) * 4


def plate(u, v):
    if (u - 10) ** 2 + (v - 10) ** 2 <= 16 or (u - 118) ** 2 + (v - 118) ** 2 <= 16:
        return 0xA0B0C0
    return 0x606570


def door(u, v):
    if u < 8 or u >= 120 or v < 8:
        return 0x333333
    if (u - 100) ** 2 + (v - 64) ** 2 <= 36:
        return 0xFFD000
    return 0x502D15


def stripes(u, v):
    return 0x408090 if (u & 15) >= 8 else 0x70B0C0


RULES = {1: brick, 2: planks, 3: blocks, 4: plate, 5: door, 7: stripes}
TEXTURES = {code: [rule(u, v) for v in range(128) for u in range(128)]
            for code, rule in RULES.items()}


# --- The default level -------------------------------------------------------------------

def default_level():
    tiles = [0] * 1024

    def put(column, row, code):
        tiles[row * 32 + column] = code

    for i in range(32):
        put(i, 0, 1)
        put(i, 31, 1)
        put(0, i, 1)
        put(31, i, 1)
    for column in range(1, 21):
        put(column, 8, 3)
    put(10, 8, 5)
    for row in range(1, 25):
        if row != 14:
            put(20, row, 2)
    for column, row, code in ((4, 4, 7), (7, 4, 7), (5, 12, 4), (15, 12, 4), (8, 18, 7),
                              (12, 18, 7)):
        put(column, row, code)
    for column, code in zip(range(5, 10), (3, 3, 5, 3, 3)):
        put(column, 24, code)
    return tiles


# --- The view ------------------------------------------------------------------------------

def render(tiles, px, py, angle, ceiling=0x383838, floor=0x222222):
    def tile_at(column, row):
        if 0 <= column < 32 and 0 <= row < 32:
            return tiles[row * 32 + column]
        return 1

    frame = [ceiling] * (WIDTH * 120) + [floor] * (WIDTH * 120)
    for i in range(WIDTH):
        a = (COLUMN_ANGLE[i] + angle) & 511
        dir_x, dir_y = COS[a], SIN[a]
        cell_x, cell_y = px >> 6, py >> 6

        def axis(direction, position, cell):
            """Step length, step and the distance to the first grid line on one axis."""
            if direction == 0:
                return FAR_DISTANCE, 1, FAR_DISTANCE
            delta = 1073741824 // abs(direction)
            if direction < 0:
                return delta, -1, i32(((position - cell * 64) * delta) >> 6)
            return delta, 1, i32(((cell * 64 + 64 - position) * delta) >> 6)

        delta_x, step_x, side_x = axis(dir_x, px, cell_x)
        delta_y, step_y, side_y = axis(dir_y, py, cell_y)
        while True:
            if side_x < side_y:
                side_x = i32(side_x + delta_x)
                cell_x += step_x
                side = 0
            else:
                side_y = i32(side_y + delta_y)
                cell_y += step_y
                side = 1
            code = tile_at(cell_x, cell_y)
            if code not in (0, 6):  # the default level has no glass
                break

        raw = i32(side_x - delta_x) if side == 0 else i32(side_y - delta_y)
        perp = max(i32((raw * COLUMN_COS[i]) >> 16), 1)
        depth = max((perp + 128) >> 8, 1)
        height = max(3915776 // perp, 1)
        top = max(120 - (height >> 1), 0)
        bottom = min(120 + (height >> 1), 239)
        if side == 0:
            along = i32(((raw * dir_y) >> 8) + (py << 16))
        else:
            along = i32(((raw * dir_x) >> 8) + (px << 16))
        u = ((along & 0xFFFFFFFF) >> 15) & 127
        if (side == 0 and dir_x > 0) or (side == 1 and dir_y < 0):
            u = 127 - u
        texture = TEXTURES[code & 15]
        v_step = 8388608 // height
        v = (top - 120 + (height >> 1)) * v_step & 0xFFFFFFFF
        for y in range(top, bottom + 1):
            texel = texture[((v >> 16) & 127) * 128 + u]
            if side == 1:
                texel = (texel & 0xFEFEFE) >> 1
            if depth >= 700:
                texel = 0x111111
            elif depth >= 350:
                texel = (texel & 0xFEFEFE) >> 1
            frame[y * WIDTH + i] = texel
            v = (v + v_step) & 0xFFFFFFFF
    return frame


def bitmap(frame):
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + 4 * len(frame), 0, 0, 54, 40,
                         WIDTH, -HEIGHT, 1, 32, 0, 4 * len(frame), 0, 0, 0, 0)
    return header + struct.pack("<%dI" % len(frame), *frame)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("--check", "--write"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    image = bitmap(render(default_level(), 160, 160, 0))
    if sys.argv[1] == "--write":
        with open(sys.argv[2], "wb") as f:
            f.write(image)
        return 0
    with open(sys.argv[2], "rb") as f:
        golden = f.read()
    if golden == image:
        print("the golden frame matches the model")
        return 0
    if len(golden) != len(image):
        print("the golden frame has %d bytes, the model %d" % (len(golden), len(image)))
        return 1
    differing = [i for i in range(54, len(image), 4) if golden[i:i + 4] != image[i:i + 4]]
    if golden[:54] != image[:54]:
        print("the headers differ")
    if differing:
        first = (differing[0] - 54) // 4
        print("%d pixels differ, the first at column %d, row %d" %
              (len(differing), first % WIDTH, first // WIDTH))
    return 1


if __name__ == "__main__":
    sys.exit(main())
