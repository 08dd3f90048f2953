#!/usr/bin/env python3
"""A model of the start view of the default level, written apart from the engine.

It builds the default level from its rules and renders it with the view model of
view_model.py (the angle tables, the procedural textures and the flat-light view) from
the start: the player at (160, 160) facing angle 0, no entities, no glass, no flash.
The result is a screenshot file (the 54-byte bitmap header and the 320x240 pixels), the
form of tests/render/golden/default_level_160_160_0.bmp.

    golden_frame_model.py --check FILE   compare FILE with the model; exit 1 on a difference
    golden_frame_model.py --write FILE   write the model's frame to FILE
"""
import sys

from view_model import FLAT_SHADING, check_or_write, render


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


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("--check", "--write"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    frame = render(default_level(), [], (160, 160, 0), FLAT_SHADING, 0x383838, 0x222222)
    return 0 if check_or_write(sys.argv[1], sys.argv[2], frame, "the golden frame") else 1


if __name__ == "__main__":
    sys.exit(main())
