#!/usr/bin/env python3
"""Fails, naming the file and the line, when an #include in src/ runs up the layer order.

The order (docs/architecture.md explains each layer) from the bottom up:

    platform  math  world-state  lighting  render  scenes  world  hud  gameplay  preview  shell

A file may include headers of its own layer and of the layers below it. world-state is the
part of world/ that every layer reads (the world tables, the tile map, the input flags);
the rest of world/ sits above the renderer and the scenes, which it drives. The level-file
code (world/level_*, the default level and the world's hooks) is a library of its own that
the tools link without the game, so it is held to less: the layers up to lighting, the
scene state's definition, and itself. preview/host/ is the editors' side of the preview
protocol and sees only the platform and the block layout.

Usage: check_layers.py [SRC_DIR]   (default: the src/ beside this script's directory)
"""
import pathlib
import re
import sys

ORDER = ["platform", "math", "world-state", "lighting", "render", "scenes", "world", "hud",
         "gameplay", "preview", "shell"]

WORLD_STATE = re.compile(r"^world/(world_state|tile_map|input_state)\.(h|cpp)$")
LEVEL_FILE = re.compile(r"^world/(level_[a-z_]+|default_level|world_hooks)\.(h|cpp)$")
PREVIEW_HOST_SEES = re.compile(r"^(platform/[a-z_/]+\.h|preview/preview_block\.h|preview/host/.*)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The layer of a file named relative to src/, e.g. "world/tile_map.h"."""
    if WORLD_STATE.match(path):
        return "world-state"
    top = path.split("/", 1)[0]
    return top if top in ORDER else None


def allowed(source, header):
    """Why source may not include header, or None when it may."""
    header_layer = layer_of(header)
    if header_layer is None:
        return f"{header} is in no layer"
    if source.startswith("preview/host/"):
        return None if PREVIEW_HOST_SEES.match(header) else "preview/host/ sees only the platform and the block layout"
    if LEVEL_FILE.match(source):
        if header == "scenes/scene_state.h" or LEVEL_FILE.match(header):
            return None
        if ORDER.index(header_layer) <= ORDER.index("lighting"):
            return None
        return "the level-file code includes only platform/, math/, the world state, lighting/, the scene state and itself"
    source_layer = layer_of(source)
    if ORDER.index(header_layer) > ORDER.index(source_layer):
        return f"{source_layer} is below {header_layer}"
    return None


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    failures = 0
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    if not files:
        print(f"check_layers: no sources under {src}", file=sys.stderr)
        return 2
    for path in files:
        source = path.relative_to(src).as_posix()
        if layer_of(source) is None:
            print(f"src/{source}: in no layer (add its directory to the order)")
            failures += 1
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            why = allowed(source, match.group(1))
            if why is not None:
                print(f"src/{source}:{number}: includes {match.group(1)}: {why}")
                failures += 1
    if failures:
        print(f"check_layers: {failures} include(s) against the layer order (docs/architecture.md)")
        return 1
    print(f"check_layers: {len(files)} files keep the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
