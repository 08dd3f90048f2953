#!/usr/bin/env python3
"""The layer check against small trees: each way an include can break the layers that the
compiler does not see is named with its file and line, a file outside every layer or tool
folder fails the check, and right includes pass."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"

# A small stack in the build's own words: platform < math < state < render < world < hud <
# shell, and host beside them on the platform alone.
CMAKE = """
murov_layer(platform SOURCES ${P})
murov_layer(math BELOW murov_platform)
murov_layer(state BELOW murov_math)   # a comment (BELOW murov_shell) is no link
murov_layer(render
            BELOW murov_state)
murov_layer(world BELOW murov_render)
murov_layer(hud BELOW murov_world)
murov_layer(host BELOW murov_platform)
murov_layer(shell SOURCES ${S} BELOW murov_hud murov_host)
murov_usage_header(murov_shell game.6 shell/usage.h USAGE)
"""
ARCHITECTURE = """
| Folder | Builds | Links |
|---|---|---|
| `tools/common/` | helpers | `murov_platform` |
| `tools/leveltool/` | the level tool | `murov_state`, `tools/common/` |
| `tools/viewer/` | the viewer | `murov_host`, `tools/leveltool/` |
"""
HEADERS = ["platform/platform.h", "math/fixed.h", "state/world.h", "render/frame.h", "world/doors.h",
           "hud/toast.h", "host/block.h", "shell/main_loop.h", "shell/save_game.h",
           "tools/common/files.h", "tools/leveltool/level.h", "tools/viewer/view.h"]

# (file, its text, whether the check must name it)
CASES = [
    # The shapes that once passed the check and the build.
    ("render/angle.cpp", "#include <shell/main_loop.h>\n", True),
    ("hud/toast.cpp", '#include "math/../shell/save_game.h"\n', True),
    ("render/rows.inc", '#include "shell/main_loop.h"\n', True),
    ("state/scene_state.cpp", '#include "render/frame.h"\n', True),
    ("world/doors.cpp", '#define H "shell/main_loop.h"\n#include H\n', True),
    # Other forms: "..", an absolute path, a macro that is not a header name, a probe,
    # a directive spread over two lines, a commented-out include that must not count.
    ("world/move.cpp", '#include "../hud/toast.h"\n', True),
    ("world/fade.cpp", '#include "/usr/include/../../src/shell/main_loop.h"\n', True),
    ("world/frozen.cpp", "#include SHELL_HEADER\n", True),
    ("hud/minimap.cpp", "#if __has_include(<shell/main_loop.h>)\n#endif\n", True),
    ("render/walls.cpp", '#  include \\\n  "world/doors.h"\n', True),
    ("render/glass.cpp", '// #include "shell/main_loop.h"\n/* #include "hud/toast.h" */\n#include "render/frame.h"\n', False),
    ("world/missing.cpp", '#include "render/gone.h"\n', True),
    ("host/host.cpp", '#include "state/world.h"\n', True),      # beside the stack: platform only
    ("host/link.cpp", '#include "host/block.h"\n#include "platform/platform.h"\n', False),
    # Right includes: the layer's own and those below, system headers, a bare sibling, the
    # generated help text of the shell.
    ("shell/main.cpp", '#include "shell/main_loop.h"\n#include "hud/toast.h"\n#include "host/block.h"\n'
                       '#include <cstdint>\n#include "shell/usage.h"\n', False),
    ("hud/status.cpp", '#include "toast.h"\n#include <SDL.h>\n#include "world/doors.h"\n', False),
    ("world/portals.cpp", '#define H "render/frame.h"\n#include H\n', False),
    ("math/table.cpp", '#include "math/fixed.h"\n#include "platform/platform.h"\n', False),
    ("state/tiles.h", '#include "shell/usage.h"\n', True),       # a generated header keeps its layer
    # The tools: each folder to what its row links.
    ("tools/leveltool/build.cpp", '#include "state/world.h"\n#include "common/files.h"\n#include "leveltool/level.h"\n', False),
    ("tools/leveltool/draw.cpp", '#include "render/frame.h"\n', True),
    ("tools/leveltool/peek.cpp", '#include "viewer/view.h"\n', True),
    ("tools/viewer/main.cpp", '#include "host/block.h"\n#include "leveltool/level.h"\n#include "common/files.h"\n'
                              '#include "state/world.h"\n', False),
    ("tools/viewer/game.cpp", '#include "shell/main_loop.h"\n', True),
    ("tools/common/files.cpp", '#include "../viewer/view.h"\n', True),
]
# Files in no layer or tool folder fail the check.
STRAYS = ["misc/util.cpp", "tools/stray/tool.cpp"]


def write(root, name, text):
    path = root / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def make_tree(root, cases, strays):
    write(root, "CMakeLists.txt", CMAKE)
    write(root, "docs/architecture.md", ARCHITECTURE)
    for header in HEADERS:
        write(root, header if header.startswith("tools/") else f"src/{header}", "#pragma once\n")
    for name, text, _ in cases:
        write(root, name if name.startswith("tools/") else f"src/{name}", text)
    for name in strays:
        write(root, name if name.startswith("tools/") else f"src/{name}", "int x;\n")


def run(root):
    return subprocess.run([sys.executable, "-B", str(CHECK), str(root)], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        root = pathlib.Path(temp) / "all"
        make_tree(root, CASES, STRAYS)
        result = run(root)
        if result.returncode != 1:
            failures.append(f"exit code {result.returncode}, expected 1")
        for name, _, named in CASES:
            shown = name if name.startswith("tools/") else f"src/{name}"
            lines = [line for line in result.stdout.splitlines() if line.startswith(shown + ":")]
            if bool(lines) != named:
                failures.append(f"{name}: {'not named' if named else 'named wrongly: ' + lines[0]}")
            if named and lines and not lines[0].split(":")[1].isdigit():
                failures.append(f"{name}: named without its line: {lines[0]}")
        for name in STRAYS:
            shown = name if name.startswith("tools/") else f"src/{name}"
            if f"{shown}: in no" not in result.stdout:
                failures.append(f"{name}: a file outside every layer or tool folder is not named")

        # Only right includes: passes. Only a stray file: fails.
        clean = pathlib.Path(temp) / "clean"
        make_tree(clean, [case for case in CASES if not case[2]], [])
        result_clean = run(clean)
        if result_clean.returncode != 0:
            failures.append(f"the right includes failed: {result_clean.stdout}")
        stray = pathlib.Path(temp) / "stray"
        make_tree(stray, [case for case in CASES if not case[2]], STRAYS[:1])
        if run(stray).returncode != 1:
            failures.append("a file in no layer, alone, did not fail the check")

        # A graph it cannot read is an error of its own, not a pass.
        broken = pathlib.Path(temp) / "broken"
        make_tree(broken, [], [])
        write(broken, "CMakeLists.txt", "murov_layer(math BELOW murov_nothing)\n")
        if run(broken).returncode != 2:
            failures.append("a layer that links no layer did not stop the check with code 2")
    if failures:
        print(result.stdout)
        print("\n".join(failures))
        return 1
    print(f"check_layers: {len(CASES) + len(STRAYS)} cases as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
