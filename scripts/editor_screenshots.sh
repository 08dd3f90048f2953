#!/usr/bin/env bash
# Makes the level editor's screenshots for docs/editor.md and the README under a private
# Xvfb display of 1366x768, the window at 90% of it: the second level with a guard
# selected, its scene playing in the 3D view, the problems list after two careless edits
# with a quick fix, a lab copied and about to be pasted, and the Help dialog. Needs a
# finished build.
# Usage: editor_screenshots.sh [BUILD_DIR] (default build/); writes docs/images/editor-*.png.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
out=$source_dir/docs/images
mkdir -p "$out"
edit=$build/murov-edit
shot_tool=$build/tests/edit/x_view_pixels
closer=$build/tests/x_close_window
for f in "$edit" "$shot_tool" "$closer" "$build/murov-level"; do
  [ -x "$f" ] || { echo "missing $f: build first"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
edit_pid=
cleanup() {
  [ -n "$edit_pid" ] && kill "$edit_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER

mkdir -p "$work/assets/textures" "$work/data"
for name in map level2 level3; do
  "$build/murov-level" build "$source_dir/content/levels/$name.txt" -o "$work/assets/$name.dat"
done
cp "$build/assets/textures/texturepack.bin" "$work/assets/textures/"
cp -r "$build/assets/sounds" "$work/assets/"
(cd "$work" && MUROV_EDIT_LAYOUT="$work/layout.txt" XDG_DATA_HOME="$work/data" \
   exec "$edit" assets/level2.dat) >"$work/edit.log" 2>&1 &
edit_pid=$!
wid=
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --name '^murov-edit - ' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && grep -q '^tab Problems' "$work/layout.txt" 2>/dev/null && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no editor window: $(cat "$work/edit.log")"; exit 1; }
xdotool windowfocus --sync "$wid"
sleep 0.5

# at NAME: where the editor last drew the control, polled until it has drawn it.
at() {
  for _ in $(seq 40); do
    grep -q "^$1 " "$work/layout.txt" && break
    sleep 0.05
  done
  grep "^$1 " "$work/layout.txt" | awk '{ print $(NF-1), $NF }'
}
click() {  # X Y
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.4  # the editor notices a pointer that moves without an event within 250 ms
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
}
cell() {  # COLUMN ROW: the centre of a grid cell
  read -r _ gx gy size < <(grep '^grid ' "$work/layout.txt")
  echo $((gx + $1 * size + size / 2)) $((gy + $2 * size + size / 2))
}
shot() { sleep 0.4; "$shot_tool" shot "$wid" "$out/$1"; echo "wrote docs/images/$1"; }
drag_cells() {  # C0 R0 C1 R1: the left button held from one cell to the other
  read -r x0 y0 < <(cell "$1" "$2")
  read -r x1 y1 < <(cell "$3" "$4")
  xdotool mousemove --window "$wid" "$x0" "$y0" mousedown 1
  sleep 0.2
  xdotool mousemove --window "$wid" "$x1" "$y1"
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
}

# The guard in the north-east, selected, its fields in the inspector.
click $(at "tool Select")
click $(cell 24 3)
click $(at "tab Inspector")
shot editor-level2.png

# The arrival scene, a second and a half in: letterbox and subtitle from the server.
click $(at "tab Scene")
click $(at "scene play")
sleep 1.5
shot editor-scene.png
xdotool keydown Escape
sleep 0.15
xdotool keyup Escape

# A wall painted over the medkit and a room walled in: the problems list names them.
click $(at "tool Paint")
click $(cell 25 11)
click $(at "tool Rect")
drag_cells 17 2 17 7
click $(at "tab Problems")
shot editor-problems.png
chord() { xdotool keydown "$1" keydown "$2"; sleep 0.15; xdotool keyup "$2" keyup "$1"; sleep 0.3; }
chord ctrl z
chord ctrl z

# The north-west lab boxed with the Select tool and copied; the pointer, Ctrl held, shows
# where the paste would go.
click $(at "tool Select")
drag_cells 5 1 13 12
chord ctrl c
read -r px py < <(cell 15 19)
xdotool mousemove --window "$wid" "$px" "$py"
sleep 0.4
xdotool keydown ctrl
sleep 0.4
"$shot_tool" shot "$wid" "$out/editor-paste.png"
echo "wrote docs/images/editor-paste.png"
xdotool keyup ctrl

# Help: every key.
xdotool keydown F1
sleep 0.15
xdotool keyup F1
shot editor-help.png
