#!/usr/bin/env bash
# The level editor's window on screens of 1366x768 and 1920x1080 (private Xvfb displays):
# it opens centred at 90% of the screen, whole on it; every part of the layout (tools,
# grid, 3D view, panels, status line) lies inside the window without overlapping another;
# a resize to 1100x700 lays it out again; the size and place are kept in the editor's
# settings and the next editor opens there. Without a display the editor says so and ends
# with exit code 1.
# Usage: editor_layout_test.sh MUROV_EDIT MUROV_LEVEL X_CLOSE_WINDOW
set -u
edit=$(realpath "$1")
level_tool=$(realpath "$2")
closer=$(realpath "$3")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/window/xvfb_session.sh"
source "$source_dir/tests/edit/editor_session.sh"

mkdir -p "$work/assets"
"$level_tool" build "$source_dir/content/levels/level2.txt" -o "$work/assets/level2.dat" >/dev/null ||
  fail "content/levels/level2.txt does not build"

# Without a display: a word on standard error and exit code 1, at once.
code=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" \
   timeout 20 "$edit" assets/level2.dat) >"$work/nodisplay.log" 2>&1 || code=$?
[ "$code" = 1 ] || fail "with no display the editor ended with $code, not 1: $(cat "$work/nodisplay.log")"
grep -q "no display is available" "$work/nodisplay.log" ||
  fail "with no display the editor did not say so: $(cat "$work/nodisplay.log")"

# wait_window W H: the layout file names a window of that size (a resize is laid out in
# the next frame).
wait_window() {
  for _ in $(seq 50); do
    grep -qx "window $1 $2" "$work/layout.txt" 2>/dev/null && return
    sleep 0.1
  done
  fail "the layout is not for a window of $1x$2: $(head -n 1 "$work/layout.txt")"
}
# check_layout W H: each box inside the window, none overlapping another, each of a
# usable size; the 3D view's frame inside the view's box.
check_layout() {
  python3 - "$work/layout.txt" "$1" "$2" <<'EOF_PY' || fail "the layout of $1x$2 does not fit: $(cat "$work/layout.txt")"
import sys
lines = [l.split() for l in open(sys.argv[1])]
width, height = int(sys.argv[2]), int(sys.argv[3])
boxes = {l[1]: tuple(float(v) for v in l[2:6]) for l in lines if l[0] == "box"}
least = {"tools": (200, 400), "grid": (300, 300), "view": (330, 300), "panels": (420, 250), "status": (500, 20)}
assert set(boxes) == set(least), boxes
for name, (x, y, w, h) in boxes.items():
    assert x >= 0 and y >= 0 and x + w <= width and y + h <= height, (name, x, y, w, h)
    assert w >= least[name][0] and h >= least[name][1], (name, w, h)
names = sorted(boxes)
for i, a in enumerate(names):
    for b in names[i + 1:]:
        ax, ay, aw, ah = boxes[a]; bx, by, bw, bh = boxes[b]
        assert ax + aw <= bx or bx + bw <= ax or ay + ah <= by or by + bh <= ay, (a, b)
view = next(l for l in lines if l[0] == "view")
x, y, scale = float(view[1]), float(view[2]), int(view[3])
vx, vy, vw, vh = boxes["view"]
assert vx <= x and vy <= y and x + 320 * scale <= vx + vw and y + 240 * scale <= vy + vh, view
EOF_PY
}

for screen in 1366x768 1920x1080; do
  sw=${screen%x*} sh=${screen#*x}
  rm -rf "$work/data" "$work/config"
  screen_size=$screen start_display
  start_editor "$edit" assets/level2.dat
  # 90% of the screen, centred, whole on it.
  w=$((sw * 9 / 10)) h=$((sh * 9 / 10))
  [ "$(client_size)" = "${w}x${h}" ] || fail "on $screen the window is $(client_size), not ${w}x${h}"
  [ "$(window_place)" = "$(((sw - w) / 2)),$(((sh - h) / 2))" ] ||
    fail "on $screen the window is at $(window_place), not centred"
  wait_window "$w" "$h"
  check_layout "$w" "$h"
  # A resize lays the window out again.
  xdotool windowsize "$wid" 1100 700
  wait_window 1100 700
  check_layout 1100 700
  xdotool windowmove "$wid" 40 30
  sleep 0.3
  close_editor
  grep -qx 'window_w=1100' "$work/config/murov/murov-edit/settings.ini" ||
    fail "the settings do not keep the window's size: $(cat "$work/config/murov/murov-edit/settings.ini")"
  # The next editor opens where the last one was.
  start_editor "$edit" assets/level2.dat
  [ "$(client_size)" = "1100x700" ] || fail "on $screen the window did not keep its size: $(client_size)"
  [ "$(window_place)" = "40,30" ] || fail "on $screen the window did not keep its place: $(window_place)"
  close_editor
  stop_display
done
echo "PASS: no display, exit code 1; on 1366x768 and 1920x1080 the window fits centred, every part is inside it, a resize lays it out again, and its size and place are kept"
