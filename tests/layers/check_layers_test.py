#!/usr/bin/env python3
"""The layer check against small source trees: every include that runs up the order, or out
of the level-file code's reach, is named with its file and line; the rest pass."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"

# (file, its includes, whether the check must name it)
CASES = [
    ("world/level_file.cpp", ["world/level_file.h", "lighting/light_install.h", "scenes/scene_state.h",
                              "world/tile_map.h", "math/angle_tables.h", "platform/platform.h"], False),
    ("world/level_checks.cpp", ["gameplay/entities.h"], True),        # level files below gameplay
    ("world/level_path.cpp", ["render/frame_buffer.h"], True),        # ... and out of the renderer
    ("world/default_level.cpp", ["scenes/scene_playback.h"], True),   # only the scene state's definition
    ("world/doors_portals.cpp", ["hud/toast.h"], True),               # world below hud
    ("world/transition.cpp", ["render/frame_buffer.h", "scenes/scene_state.h"], False),
    ("world/tile_map.h", ["world/doors_portals.h"], True),            # the world state below world
    ("lighting/shading.cpp", ["world/world_state.h", "world/tile_map.h"], False),
    ("lighting/light_sources.cpp", ["world/player_movement.h"], True),
    ("gameplay/entities.cpp", ["hud/toast.h", "world/world_frozen.h"], False),
    ("gameplay/weapons.cpp", ["shell/main_loop.h"], True),            # nothing includes the shell
    ("hud/debug_hud.cpp", ["gameplay/entities.h"], True),
    ("preview/preview_server.cpp", ["world/level_file.h", "render/frame_buffer.h"], False),
    ("preview/host/preview_host.cpp", ["preview/preview_block.h", "platform/platform.h"], False),
    ("preview/host/preview_host.h", ["world/world_state.h"], True),   # the host sees the block only
    ("platform/sdl/window.cpp", ["platform/platform.h"], False),
    ("platform/backend.cpp", ["math/int_ops.h"], True),
    ("shell/main_loop.cpp", ["gameplay/weapons.h", "preview/preview_server.h"], False),
]


def main():
    with tempfile.TemporaryDirectory() as root:
        src = pathlib.Path(root) / "src"
        for name, includes, _ in CASES:
            path = src / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("".join(f'#include "{h}"\n' for h in includes) + "#include <cstdint>\n")
        run = subprocess.run([sys.executable, "-B", str(CHECK), str(src)], capture_output=True, text=True)
        failures = []
        if run.returncode != 1:
            failures.append(f"exit code {run.returncode}, expected 1")
        for name, includes, named in CASES:
            mentioned = f"src/{name}:" in run.stdout
            if mentioned != named:
                failures.append(f"{name}: {'not named' if named else 'named wrongly'}")
        # A layer-free tree passes.
        good = pathlib.Path(root) / "good"
        (good / "math").mkdir(parents=True)
        (good / "math" / "int_ops.h").write_text('#include "platform/platform.h"\n')
        clean = subprocess.run([sys.executable, "-B", str(CHECK), str(good)], capture_output=True, text=True)
        if clean.returncode != 0:
            failures.append(f"a clean tree failed: {clean.stdout}")
        if failures:
            print(run.stdout)
            print("\n".join(failures))
            return 1
    print(f"check_layers: {len(CASES)} cases as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
