#!/usr/bin/env python3
"""A model of the lit room's golden frames, written apart from the engine.

The lit room is the small test level of tests/render/lit_room_level.h. This model reads
its LIT_ROOM_ tables from that header (the grid rows, the entities, the colours, the light
sources, the light settings and the Lightmap bands and cells), installs them the way
build_lit_room does (the level's lights, a muzzle flash at the camera, one animation
step that brings the light clock to LIT_ROOM_CLOCK), and renders the view from the camera
in light modes 0, 1 and 2 with the view and light models of view_model.py and
light_model.py: walls, sprites behind and in front of the glass, the glass, and the
flat, Lightmap and dynamic shading. The results are screenshot files, the form of
tests/render/golden/lit_room_mode0.bmp, lit_room_mode1.bmp and lit_room_mode2.bmp.

    lit_room_model.py --check DIR   compare DIR/lit_room_mode{0,1,2}.bmp with the model;
                                    exit 1 on a difference
    lit_room_model.py --write DIR   write the model's three frames there
"""
import ast
import os
import re
import sys

import light_model
from light_model import Lighting
from view_model import check_or_write, render

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lit_room_level.h")
# The names the header's tables may use, with their values.
NAMES = {name: getattr(light_model, name) for name in (
    "LIGHT_STATIC", "LIGHT_DYNAMIC", "LIGHT_FADING", "LIGHT_PULSING", "LIGHT_ON",
    "LIGHT_SHADOWS", "LIGHT_FLICKER", "LIGHTMAP_DEFAULT")}


# --- Reading the level's tables from the header -------------------------------------------

class HeaderError(Exception):
    pass


DECLARATION = r"\b%s\b(\s*\[[^\]]*\])?\s*=\s*"
TABLES = ("X", "Y", "ANGLE", "CLOCK", "CEILING", "FLOOR", "MAP", "ENTITIES", "LIGHTS",
          "LIGHT_CONFIG", "LIGHTMAP_BANDS", "LIGHTMAP_CELLS")


def strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def initialiser(text, name):
    """The source of the initialiser of NAME: a braced group or a plain expression."""
    match = re.search(DECLARATION % name, text)
    if not match:
        raise HeaderError("%s is not in the header" % name)
    start = match.end()
    if text[start] != "{":
        return text[start:text.index(";", start)]
    depth = 0
    for end in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[end], 0)
        if depth == 0:
            return text[start:end + 1]
    raise HeaderError("the initialiser of %s is not closed" % name)


def split_group(source):
    """The items of a braced group, split at its top-level commas."""
    inner, items, depth, start = source.strip()[1:-1], [], 0, 0
    for i, ch in enumerate(inner + ","):
        if ch in "{(":
            depth += 1
        elif ch in "})":
            depth -= 1
        elif ch == "," and depth == 0:
            if inner[start:i].strip():
                items.append(inner[start:i].strip())
            start = i + 1
    return items


def evaluate(source, text):
    """A number, a string, or a braced group as a list; names are the light names or the
    header's own scalar constants. Anything else is refused, so a table the model cannot
    read stops it instead of being misread."""
    source = source.strip()
    if source.startswith("{"):
        return [evaluate(item, text) for item in split_group(source)]
    if re.fullmatch(r'"[^"\\]*"', source):
        return source[1:-1]
    source = re.sub(r"\b(0[xX][0-9a-fA-F]+|\d+)[uUlL]*\b", r"\1", source)
    allowed = (ast.Expression, ast.BinOp, ast.UnaryOp, ast.Constant, ast.Name, ast.Load,
               ast.BitOr, ast.Add, ast.Sub, ast.Mult, ast.USub)
    tree = ast.parse(source, mode="eval")
    for node in ast.walk(tree):
        if not isinstance(node, allowed) or \
                (isinstance(node, ast.Constant) and not isinstance(node.value, int)):
            raise HeaderError("the model cannot read %r" % source)
    names = {}
    for node in ast.walk(tree):
        if isinstance(node, ast.Name):
            if node.id in NAMES:
                names[node.id] = NAMES[node.id]
            elif node.id.startswith("LIT_ROOM_"):
                names[node.id] = evaluate(initialiser(text, node.id), text)
            else:
                raise HeaderError("the model does not know %s" % node.id)
    return eval(compile(tree, HEADER, "eval"), {"__builtins__": {}}, names)


def table(text, name, width=None):
    value = evaluate(initialiser(text, name), text)
    if width is not None and not all(isinstance(row, list) and len(row) == width and
                                     all(isinstance(w, int) for w in row) for row in value):
        raise HeaderError("every row of %s must be %d numbers" % (name, width))
    return value


def read_level(path=HEADER):
    with open(path) as f:
        text = strip_comments(f.read())
    # A table the model does not read would be level data the frames show but the model
    # leaves out.
    for name in re.findall(DECLARATION % r"LIT_ROOM_(\w+)", text):
        if name[0] not in TABLES:
            raise HeaderError("the model does not read LIT_ROOM_%s" % name[0])
    level = {name: table(text, "LIT_ROOM_" + name)
             for name in ("X", "Y", "ANGLE", "CLOCK", "CEILING", "FLOOR", "MAP")}
    level["ENTITIES"] = table(text, "LIT_ROOM_ENTITIES", 6)
    level["LIGHTS"] = table(text, "LIT_ROOM_LIGHTS", 10)
    level["LIGHT_CONFIG"] = table(text, "LIT_ROOM_LIGHT_CONFIG")
    level["BANDS"] = table(text, "LIT_ROOM_LIGHTMAP_BANDS", 2)
    level["CELLS"] = table(text, "LIT_ROOM_LIGHTMAP_CELLS", 3)
    if len(level["LIGHT_CONFIG"]) != 8 or len(level["LIGHTS"]) > 13:
        raise HeaderError("the light settings are 8 words, and a level has 13 lights at most")
    if not all(re.fullmatch(r"[.0-9]*", row) for row in level["MAP"]):
        raise HeaderError("the grid rows hold '.' and digits only")
    return level


# --- The level, its lights and its frames ---------------------------------------------------

def tiles_of(level):
    """The 32x32 grid: the header's rows over the top left corner, brick elsewhere."""
    rows = level["MAP"]
    tiles = [1] * 1024
    for row, line in enumerate(rows[:32]):
        for column, ch in enumerate(line[:32]):
            tiles[row * 32 + column] = 0 if ch == "." else int(ch)
    return tiles


def lightmap_of(level):
    lightmap = []
    for cell in range(1024):
        colour = light_model.LIGHTMAP_DEFAULT
        for first_column, band_colour in level["BANDS"]:
            if cell % 32 >= first_column:
                colour = band_colour
        lightmap.append(colour)
    for column, row, colour in level["CELLS"]:
        lightmap[row * 32 + column] = colour
    return lightmap


def frame(level, mode):
    tiles = tiles_of(level)
    camera = (level["X"], level["Y"], level["ANGLE"])
    lighting = Lighting(tiles)
    lighting.install([mode] + level["LIGHT_CONFIG"][1:], level["LIGHTS"], lightmap_of(level))
    lighting.muzzle_flash(level["X"], level["Y"])
    lighting.clock = level["CLOCK"] - 1
    lighting.animate()
    lighting.player = camera
    entities = [(x, y, texture, scale) for x, y, texture, scale, _, _ in level["ENTITIES"]]
    # The muzzle flash is only a light here: the flash timer that brightens the flat
    # mode's ceiling and floor belongs to the weapons and stays 0.
    return render(tiles, entities, camera, lighting, level["CEILING"], level["FLOOR"])


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("--check", "--write"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        level = read_level()
    except (HeaderError, OSError, SyntaxError, ValueError) as error:
        print("cannot read the lit room from %s: %s" % (HEADER, error))
        return 1
    matching = True
    for mode in range(3):
        name = "lit_room_mode%d.bmp" % mode
        path = os.path.join(sys.argv[2], name)
        matching &= check_or_write(sys.argv[1], path, frame(level, mode), name)
    return 0 if matching else 1


if __name__ == "__main__":
    sys.exit(main())
