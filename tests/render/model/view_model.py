"""A model of the 3D view, written apart from the engine's renderer, for the golden frames.

It holds what every golden-frame model needs: the 32-bit integer helpers, the angle and
column tables, the procedural textures built from their rules, the view itself (ceiling
and floor, one wall ray per column with its glass record, both sprite passes and the
glass between them) and the screenshot file form. Everything is Python integers with
the engine's 32-bit wrapping written out, so the model is slow but plain; it is a library
for golden_frame_model.py and lit_room_model.py, not a program.

Shading is handed in: render() asks its `shading` object for the colour multipliers of a
sample point, and FLAT_SHADING stands for the flat light mode, where nothing is shaded
and walls and sprites take the fixed side and distance darkening instead.
"""
import functools
import math
import struct

WIDTH, HEIGHT = 320, 240
FAR_DISTANCE = 0x3FFFFFFF
TRANSPARENT = 0x00FF00FF


# --- Integers ------------------------------------------------------------------------------

def i32(value):
    """The low 32 bits of value as a signed number."""
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def u32(value):
    """The low 32 bits of value as an unsigned number."""
    return value & 0xFFFFFFFF


def div_toward_zero(a, b):
    """Signed division that truncates toward zero, as a C division does."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def fixed_mul(a, b):
    """The 16.16 product: the full product shifted right by 16, low 32 bits kept."""
    return i32((a * b) >> 16)


def approx_distance(dx, dy):
    """The length estimate: the larger component plus 3/8 of the smaller."""
    a, b = abs(i32(dx)), abs(i32(dy))
    return u32(max(a, b) + ((min(a, b) * 3) >> 3))


def halve(colour):
    return (colour & 0xFEFEFE) >> 1


# --- Angle tables: 512 steps to the turn, and the ray offset of each screen column ------

COS = [round(math.cos(i * math.pi / 256) * 65536) for i in range(512)]
SIN = [round(math.sin(i * math.pi / 256) * 65536) for i in range(512)]
COLUMN_ANGLE = [round(math.atan((c - 160) / 160 * 0.6681786179542542) * 81.4873275756836)
                for c in range(WIDTH)]
COLUMN_COS = [COS[a & 511] for a in COLUMN_ANGLE]


# --- Procedural textures: texel (u, v) of each slot, u the column, v the row -------------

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


def glass(u, v):
    if u < 6 or u >= 122 or v < 6 or v >= 122:
        return 0x606060
    s = (u + v) & 63
    return 0x907050 if s < 4 or 24 <= s < 28 else 0x403020


def slabs(u, v):
    a = 7 * u + 13 * v
    s = (a + (a >> 3)) & 63
    if s <= 2 or s == 40:
        return 0x555555
    return 0xD8D0C0 + ((u ^ v) & 3)


def post(u, v):
    """Slot 10: three rectangles on the key, each drawn over the one before."""
    colour = TRANSPARENT
    if 60 <= u < 68 and 40 <= v < 120:
        colour = 0x404040
    if 48 <= u < 80 and 16 <= v < 44:
        colour = 0xFFC030
    if 52 <= u < 76 and 120 <= v < 126:
        colour = 0x303030
    return colour


def barrel(u, v):
    if (u - 64) ** 2 * 2704 + (v - 70) ** 2 * 1156 > 3125824:
        return TRANSPARENT
    d = abs(v - 70)
    if 29 <= d <= 35:
        return 0x555555
    if u < 53 and d < 26:
        return 0x8A5A2E
    return 0x6A401E


def pillar(u, v):
    """Slot 12: foot, shaft and ball on the key, each drawn over the one before."""
    colour = TRANSPARENT
    if 44 <= u < 84 and 112 <= v < 126:
        colour = 0x606060
    if 54 <= u < 74 and 40 <= v < 112:
        colour = (((u ^ v) & 7) + 0x8A) * 0x010101
    if (u - 64) ** 2 + (v - 28) ** 2 <= 100:
        colour = 0x9A9A9A
    return colour


def portal(u, v):
    if u < 8 or u >= 120 or v < 8:
        return 0x484852
    d = (u - 64) ** 2 + (v - 64) ** 2
    if d > 2500:
        return 0x2A0835
    m = d & 15
    if m <= 3:
        return 0xD030F0
    return 0xE0E040 if m <= 8 else 0x2A0835


SLOT_RULES = {0: lambda u, v: 0, 1: brick, 2: planks, 3: blocks, 4: plate, 5: door,
              6: lambda u, v: 0, 7: stripes, 8: glass, 9: slabs, 10: post, 11: barrel,
              12: pillar, 13: lambda u, v: TRANSPARENT, 14: lambda u, v: TRANSPARENT,
              15: lambda u, v: TRANSPARENT}
PORTAL_TEXTURE = -1  # the key of the portal texture, which is kept apart from the slots


@functools.lru_cache(maxsize=None)
def texture(slot):
    """The 128x128 texels of a slot (or PORTAL_TEXTURE), row-major, built on first use."""
    rule = portal if slot == PORTAL_TEXTURE else SLOT_RULES[slot]
    return tuple(rule(u, v) for v in range(128) for u in range(128))


# --- The view ------------------------------------------------------------------------------

def apply_shade(texel, shade):
    r, g, b = shade
    return (((texel & 255) * b) >> 8) + (((((texel >> 8) & 255) * g) >> 8) << 8) + \
        (((((texel >> 16) & 255) * r) >> 8) << 16)


class FlatShading:
    """The flat light mode: every multiplier 256, fixed darkening in the passes."""
    mode = 0

    def point(self, x, y, distance, side):
        return (256, 256, 256)


FLAT_SHADING = FlatShading()


def fixed_darkening(texel, depth):
    """The flat mode's distance steps: halved from 350 map units, flat dark from 700."""
    if depth >= 700:
        return 0x111111
    return halve(texel) if depth >= 350 else texel


class Face:
    """Where a ray crossed a face: its depth, rows, height, texture column and side."""

    def __init__(self, side, raw, column, dir_x, dir_y, px, py):
        perp = i32((raw * COLUMN_COS[column]) >> 16)
        if perp <= 1:
            perp = 1
        self.depth = max((perp + 128) >> 8, 1)
        self.height = max(3915776 // perp, 1)
        self.top = max(120 - (self.height >> 1), 0)
        self.bottom = min(120 + (self.height >> 1), 239)
        if side == 0:
            along = i32(((raw * dir_y) >> 8) + (py << 16))
        else:
            along = i32(((raw * dir_x) >> 8) + (px << 16))
        u = (u32(along) >> 15) & 127
        if (side == 0 and dir_x > 0) or (side == 1 and dir_y < 0):
            u = 127 - u
        self.u = u
        self.side = side

    def rows(self):
        """Each drawn row with its texture row, starting past a clipped-off part."""
        v_step = 8388608 // self.height
        v = u32((self.top - 120 + (self.height >> 1)) * v_step)
        for y in range(self.top, self.bottom + 1):
            yield y, (v >> 16) & 127
            v = u32(v + v_step)


def render(tiles, entities, camera, shading, ceiling, floor, flash_timer=0):
    """The frame (320x240 colours, row-major) of the view from camera = (x, y, angle).

    tiles is the 32x32 grid, row-major; entities are (x, y, texture, scale) records."""
    px, py, angle = camera

    def tile_at(column, row):
        if 0 <= column < 32 and 0 <= row < 32:
            return tiles[row * 32 + column]
        return 1

    shade = shading.point(px, py, 0, 0)
    ceiling, floor = apply_shade(ceiling, shade), apply_shade(floor, shade)
    if shading.mode == 0 and flash_timer != 0:
        ceiling, floor = ceiling + 0x202020, floor + 0x202020
    frame = [ceiling] * (WIDTH * 120) + [floor] * (WIDTH * 120)

    wall_depth = [0] * WIDTH
    glass_faces = [None] * WIDTH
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
            raw = i32(side_x - delta_x) if side == 0 else i32(side_y - delta_y)
            if code == 8:
                # Only the nearest pane of a column is kept; the ray goes on through it.
                if glass_faces[i] is None:
                    glass_faces[i] = Face(side, raw, i, dir_x, dir_y, px, py)
            elif code not in (0, 6):
                break

        face = Face(side, raw, i, dir_x, dir_y, px, py)
        wall_depth[i] = face.depth
        pixels = texture(PORTAL_TEXTURE if code == 10 else code & 15)
        if shading.mode == 0:
            def lit(texel, depth=face.depth, side=side):
                return fixed_darkening(halve(texel) if side == 1 else texel, depth)
        else:
            # The sample point: where the ray met the face, moved one map unit back
            # into the open cell it came from.
            hit_x = i32(((raw * dir_x) >> 24) + px)
            hit_y = i32(((raw * dir_y) >> 24) + py)
            if side == 0:
                hit_x = cell_x * 64 - 1 if step_x > 0 else cell_x * 64 + 65
            else:
                hit_y = cell_y * 64 - 1 if step_y > 0 else cell_y * 64 + 65
            wall_shade = shading.point(hit_x, hit_y, face.depth, side)

            def lit(texel, wall_shade=wall_shade):
                return apply_shade(texel, wall_shade)
        u = face.u
        for y, tv in face.rows():
            frame[y * WIDTH + i] = lit(pixels[tv * 128 + u])

    draw_sprites(frame, entities, camera, shading, wall_depth, glass_faces, 1)
    draw_glass(frame, glass_faces)
    draw_sprites(frame, entities, camera, shading, wall_depth, glass_faces, 2)
    return frame


def draw_sprites(frame, entities, camera, shading, wall_depth, glass_faces, pass_number):
    """Entities as upright squares on the floor, farthest first. Pass 1 draws the columns
    behind glass or without it, pass 2 the columns in front of glass."""
    px, py, angle = camera
    a = (512 - angle) & 511
    c, s = COS[a], SIN[a]
    distance2 = [u32((x - px) ** 2 + (y - py) ** 2) for x, y, _, _ in entities]
    # Insertion sort, largest first; an entry passes only strictly nearer ones, so of two
    # equally far entities the later one is drawn later, on top.
    order = []
    for index in range(len(entities)):
        place = len(order)
        while place > 0 and distance2[order[place - 1]] < distance2[index]:
            place -= 1
        order.insert(place, index)

    for index in order:
        x, y, slot, scale = entities[index]
        if slot == 0:
            continue
        dx, dy = x - px, y - py
        depth = i32(fixed_mul(dx, c) - fixed_mul(dy, s))
        if depth <= 8:
            continue
        lateral = i32(fixed_mul(dx, s) + fixed_mul(dy, c))
        screen_x = div_toward_zero(i32(lateral * 239), depth) + 160
        size = 15296 // depth
        w = fixed_mul(size, scale if scale != 0 else 65536)
        if w <= 0:
            w = 1
        left = screen_x - (w >> 1)
        bottom = 120 + (size >> 1)
        top = bottom - w
        x0, x1 = max(left, 0), min(left + w - 1, 319)
        y0, y1 = max(top, 0), min(bottom, 239)
        if x0 > x1 or y0 > y1:
            continue
        pixels = texture(slot & 15)
        step = 8388608 // w
        if shading.mode == 0:
            def lit(texel):
                return fixed_darkening(texel, depth)
        else:
            sprite_shade = shading.point(x, y, depth, 0)

            def lit(texel):
                return apply_shade(texel, sprite_shade)
        for column in range(x0, x1 + 1):
            g = glass_faces[column].depth if glass_faces[column] else 0
            if pass_number == 1 and not (g == 0 or depth >= g):
                continue
            if pass_number == 2 and not (g != 0 and depth < g):
                continue
            if depth >= wall_depth[column]:
                continue
            u = (u32((column - left) * step) >> 16) & 127
            v = u32((y0 - top) * step)
            for row in range(y0, y1 + 1):
                texel = pixels[((v >> 16) & 127) * 128 + u]
                if texel != TRANSPARENT:
                    frame[row * WIDTH + column] = lit(texel)
                v = u32(v + step)


def draw_glass(frame, glass_faces):
    """The nearest pane of each column over what is drawn: its frame opaque, its inside
    an even blend with the pixel behind, with glint streaks. Never shaded by the light."""
    pixels = texture(8)
    for column, face in enumerate(glass_faces):
        if face is None:
            continue
        u = face.u
        for row, tv in face.rows():
            texel = pixels[tv * 128 + u]
            if face.side == 1:
                texel = halve(texel)
            texel = fixed_darkening(texel, face.depth)
            at = row * WIDTH + column
            if 6 <= u < 122 and 6 <= tv < 122:
                out = halve(frame[at]) + halve(texel)
                s = (u + tv) & 63
                if s < 4 or 24 <= s < 28:
                    # Plain addition: with the procedural pane no channel passes 231.
                    out += 0x203040
                frame[at] = out
            else:
                frame[at] = texel


# --- Screenshot files, and checking one against the model ---------------------------------

def bitmap(frame):
    """The screenshot form: a 54-byte header of a top-down 32-bit bitmap, then the pixels."""
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + 4 * len(frame), 0, 0, 54, 40,
                         WIDTH, -HEIGHT, 1, 32, 0, 4 * len(frame), 0, 0, 0, 0)
    return header + struct.pack("<%dI" % len(frame), *frame)


def check_or_write(action, path, frame, name):
    """Writes the frame to path (action "--write") or compares path with it ("--check"),
    saying what differs. Returns True when the file is (now) the model's frame."""
    image = bitmap(frame)
    if action == "--write":
        with open(path, "wb") as f:
            f.write(image)
        return True
    with open(path, "rb") as f:
        golden = f.read()
    if golden == image:
        print("%s matches the model" % name)
        return True
    if len(golden) != len(image):
        print("%s has %d bytes, the model %d" % (name, len(golden), len(image)))
        return False
    if golden[:54] != image[:54]:
        print("%s: the headers differ" % name)
    count = len(frame)
    found = struct.unpack("<%dI" % count, golden[54:])
    differing = [i for i in range(count) if found[i] != frame[i]]
    if differing:
        first = differing[0]
        print("%s: %d pixels differ, the first at column %d, row %d: the model has "
              "0x%06X, the file 0x%06X" % (name, len(differing), first % WIDTH,
                                          first // WIDTH, frame[first], found[first]))
    return False
