#!/usr/bin/env python3
"""Writes the seed inputs of the preview_request fuzz target into corpus/preview_request/:
the valid request of the target with one value moved to each edge of its range, and pairs
of requests that keep or change the texture generation. The input format is the one the
target's LLVMFuzzerTestOneInput describes."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "preview_request")

# The request words of the target's valid request, at their block offsets.
BASE_WORDS = {0x10: 300, 0x14: 420, 0x18: 1000, 0x1C: 0x303038, 0x20: 0x2A2420, 0x24: 3,
              0x28: 1, 0x2C: 5, 0x30: 7, 0x34: 2, 0x38: 40, 0x3C: 1, 0x40: 4, 0x44: 384,
              0x48: 240, 0x4C: 45, 0x54: 37}
# Where each table starts among the editable bytes (the request words come first).
TILES, ENTITIES, SUBTITLE, LIGHTS, LIGHTMAP = 112, 1136, 1904, 2000, 2520


def header(**changes):
    words = dict(BASE_WORDS)
    for offset, value in changes.items():
        words[int(offset[1:], 16)] = value
    out = bytearray(112)
    for offset, value in words.items():
        out[offset - 0x10:offset - 0x0C] = struct.pack("<I", value & 0xFFFFFFFF)
    return bytes(out)


def byte_edit(pos, value):
    return struct.pack("<HB", pos, value) + b"\0\0\0"


def word_edit(pos, value):
    return struct.pack("<HI", pos | 0x8000, value & 0xFFFFFFFF)


def based(first, second=(), pattern=0, **changes):
    edits = b"".join(first)
    return bytes([1 | len(first) << 1, pattern]) + header(**changes) + edits + b"".join(second)


def light_word(light, word):
    return LIGHTS + 40 * light + 4 * word


def entity_word(entity, word):
    return ENTITIES + 24 * entity + 4 * word


SEEDS = {
    "valid": based([]),
    "fade_16": based([], x2C=16),
    "fade_17": based([], x2C=17),
    "fade_200_without_overlay": based([], x28=0, x2C=200),
    "camera_x_2047": based([], x10=2047),
    "camera_x_2048": based([], x10=2048),
    "camera_y_2048": based([], x14=2048),
    "angle_513": based([], x18=513),
    "entity_count_32": based([], x24=32),
    "entity_count_33": based([], x24=33),
    "tile_15": based([byte_edit(TILES + 1023, 15)]),
    "tile_16": based([byte_edit(TILES + 1023, 16)]),
    "entity_texture_16": based([word_edit(entity_word(1, 2), 16)]),
    "entity_x_negative": based([word_edit(entity_word(0, 0), -1)]),
    "entity_scale_above_16": based([word_edit(entity_word(1, 3), 0x100001)]),
    "unused_entity_texture_99": based([word_edit(entity_word(5, 2), 99)]),
    "light_count_13": based([], x40=13),
    "light_count_14": based([], x40=14),
    "light_type_2": based([word_edit(light_word(1, 5), 2)]),
    "light_type_3": based([word_edit(light_word(0, 5), 3)]),
    "light_flags_8": based([word_edit(light_word(2, 6), 8)]),
    "light_radius_0": based([word_edit(light_word(1, 2), 0)]),
    "light_radius_2049": based([word_edit(light_word(1, 2), 2049)]),
    "light_colour_above": based([word_edit(light_word(3, 7), 0x1000000)]),
    "light_mode_3": based([], x34=3),
    "ambient_256": based([], x38=256),
    "flashlight_on_2": based([], x3C=2),
    "range_31": based([], x44=31),
    "range_2049": based([], x44=2049),
    "intensity_256": based([], x48=256),
    "cone_0": based([], x4C=0),
    "cone_97": based([], x4C=97),
    "lightmap_top_byte": based([byte_edit(LIGHTMAP + 4095, 1)]),
    "flat_light_no_overlay": based([], x34=0, x28=0),
    "subtitle_unterminated": based([word_edit(SUBTITLE + 4 * i, 0x41414141) for i in range(24)]),
    "procedural_textures_kept": based([], x30=0xFFFFFFFF),
    "same_generation_twice": based([], [word_edit(0, 333)], pattern=0),
    "new_generation_second": based([], [word_edit(0x30 - 0x10, 8)], pattern=1),
    "refused_then_let_in": based([word_edit(0x10 - 0x10, 4000)], [word_edit(0, 500)]),
    "raw_zeros": bytes([0, 0]) + bytes(200),
    "raw_light_words": bytes([0, 0]) + header(x34=1) + bytes(64),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name + ".bin"), "wb") as f:
            f.write(data)
