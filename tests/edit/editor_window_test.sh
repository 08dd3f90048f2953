#!/usr/bin/env bash
# The level editor in a real window on a private Xvfb display: opens the second level,
# paints a wall with the mouse, undoes it with Ctrl+Z and redoes it with Ctrl+Y, saves with
# Ctrl+S and reads the file back with murov-level dump; compares the 3D view's pixels with
# `murov-edit --run`'s render of the saved level at the view's camera, enlarged; kills the
# preview server and sees a new one draw the same frame; boxes a lab, copies and pastes it
# with the keys and clicks a quick fix; cancels a rectangle with Esc; sees a refused paste
# say so in a dialog; starts the game with Play from here; starts a new level with Ctrl+N
# and exports it as an episode through File > Export episode; and closes the window the way
# a window manager does.
# Usage: editor_window_test.sh MUROV_EDIT MUROV_LEVEL X_VIEW_PIXELS X_CLOSE_WINDOW
set -u
edit=$(realpath "$1")
level_tool=$(realpath "$2")
view_pixels=$(realpath "$3")
closer=$(realpath "$4")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/window/xvfb_session.sh"
source "$source_dir/tests/edit/editor_session.sh"

start_display
mkdir -p "$work/assets/textures" "$work/data"
for name in map level2; do
  "$level_tool" build "$source_dir/content/levels/$name.txt" -o "$work/assets/$name.dat" >/dev/null ||
    fail "content/levels/$name.txt does not build"
done
cp "$(dirname "$edit")/assets/textures/texturepack.bin" "$work/assets/textures/"

start_editor "$edit" assets/level2.dat
read -r _ grid_x grid_y cell < <(layout_line grid)
read -r _ view_x view_y view_scale < <(layout_line view)
read -r play_x play_y < <(spot_at play)

title() { xdotool getwindowname "$wid"; }
# expect_title TEXT: polls the title for up to two seconds.
expect_title() {
  for _ in $(seq 40); do [ "$(title)" = "$1" ] && return; sleep 0.05; done
  fail "the title is '$(title)', not '$1'"
}
click_at() {  # X Y within the window
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.2
}
chord() {  # MODIFIER KEY, held for longer than a frame
  xdotool keydown "$1" keydown "$2"
  sleep 0.15
  xdotool keyup "$2" keyup "$1"
}
server_pid() { pgrep -P "$game_pid" -f -- '--preview:' | head -n 1; }

expect_title "murov-edit - assets/level2.dat"

# Paint cell (5, 3) with the palette's wall 1 (the tool and code the editor starts with).
click_at $((grid_x + 5 * cell + cell / 2)) $((grid_y + 3 * cell + cell / 2))
expect_title "murov-edit - assets/level2.dat *"
chord ctrl z
expect_title "murov-edit - assets/level2.dat"
chord ctrl y
expect_title "murov-edit - assets/level2.dat *"
chord ctrl s
expect_title "murov-edit - assets/level2.dat"
row=$("$level_tool" dump "$work/assets/level2.dat" | grep '  # 3$')
[ "$row" = "#7777#........3............7...#  # 3" ] ||
  fail "the saved row 3 is '$row'"

# The view's camera starts on the spawn, (3, 15) facing east.
printf 'render 224 992 0 %s\n' "$work/expected.png" >"$work/render.txt"
(cd "$work" && "$edit" --run render.txt assets/level2.dat) || fail "render failed"
label="3D view"
compare_view() {
  "$view_pixels" compare "$wid" "$work/expected.png" "$view_x" "$view_y" "$view_scale" >"$work/pixels.txt" && return
  sleep 0.5
  "$view_pixels" compare "$wid" "$work/expected.png" "$view_x" "$view_y" "$view_scale" >"$work/pixels.txt" ||
    { "$view_pixels" shot "$wid" "$work/window.png"; fail "$1: $(cat "$work/pixels.txt")"; }
}
compare_view "the 3D view is not the server's frame of the saved level"

# A crashed server is replaced and the view comes back.
first=$(server_pid)
[ -n "$first" ] || fail "no preview server runs under the editor"
kill -KILL "$first"
second=
for _ in $(seq 50); do
  second=$(server_pid)
  [ -n "$second" ] && [ "$second" != "$first" ] && break
  sleep 0.1
done
[ -n "$second" ] && [ "$second" != "$first" ] || fail "no new preview server after the first was killed"
compare_view "after the restart the 3D view is not the server's frame"

# The lab in the north-west boxed with the Select tool, copied with Ctrl+C and pasted
# with Ctrl+V at the pointer, cell (15, 19): its wall of code 4 lands in row 23.
cell_at() { echo $((grid_x + $1 * cell + cell / 2)) $((grid_y + $2 * cell + cell / 2)); }
read -r select_x select_y < <(spot_at "tool Select")
click_at "$select_x" "$select_y"
read -r x0 y0 < <(cell_at 5 1)
read -r x1 y1 < <(cell_at 13 12)
xdotool mousemove --window "$wid" "$x0" "$y0" sleep 0.3 mousedown 1 sleep 0.2 \
  mousemove --window "$wid" "$x1" "$y1" sleep 0.3 mouseup 1
sleep 0.3
chord ctrl c
# Under Xvfb the editor learns where the pointer went from a button's event (plain XTEST
# motion does not reach it): a right click, which pans by nothing, shows it.
read -r x2 y2 < <(cell_at 15 19)
xdotool mousemove --window "$wid" "$x2" "$y2" sleep 0.1 mousedown 3 sleep 0.1 mouseup 3
for _ in $(seq 40); do [ "$(layout_line hover)" = "hover 15 19" ] && break; sleep 0.05; done
[ "$(layout_line hover)" = "hover 15 19" ] || fail "the pointer is not seen on cell (15, 19): $(layout_line hover)"
chord ctrl v
sleep 0.2
# A wall painted over the medkit at (25, 11); its quick fix moves it to (25, 10).
read -r paint_x paint_y < <(spot_at "tool Paint")
click_at "$paint_x" "$paint_y"
click_at $(cell_at 25 11)
read -r tab_x tab_y < <(spot_at "tab Problems")
click_at "$tab_x" "$tab_y"
fix=$(layout_line "fix [0-9]*" | cut -d' ' -f2)
[ -n "$fix" ] || fail "the Problems panel shows no quick fix: $(grep '^fix' "$work/layout.txt")"
read -r fix_x fix_y < <(spot_at "fix $fix")
click_at "$fix_x" "$fix_y"
chord ctrl s
expect_title "murov-edit - assets/level2.dat"
"$level_tool" dump "$work/assets/level2.dat" >"$work/pasted.txt"
grep -qxF '#7777.........3.444444.....7...#  # 23' "$work/pasted.txt" ||
  fail "the pasted rows are: $(grep "  # [0-9]*$" "$work/pasted.txt")"
grep -q '^entity cell 25 10 texture 14 kind medkit' "$work/pasted.txt" ||
  fail "the quick fix did not move the medkit: $(grep 'kind medkit' "$work/pasted.txt")"

# Esc during a rectangle's drag cancels it: nothing changes when the button comes up.
read -r rect_x rect_y < <(spot_at "tool Rect")
click_at "$rect_x" "$rect_y"
read -r x0 y0 < <(cell_at 20 20)
read -r x1 y1 < <(cell_at 22 22)
xdotool mousemove --window "$wid" "$x0" "$y0" sleep 0.2 mousedown 1 sleep 0.2 keydown Escape \
  sleep 0.15 keyup Escape sleep 0.1 mousemove --window "$wid" "$x1" "$y1" sleep 0.2 mouseup 1
sleep 0.3
expect_title "murov-edit - assets/level2.dat"
# A paste that would reach the outer wall is refused, and says so in a dialog.
read -r x2 y2 < <(cell_at 28 28)
xdotool mousemove --window "$wid" "$x2" "$y2" sleep 0.1 mousedown 3 sleep 0.1 mouseup 3
sleep 0.3
chord ctrl v
for _ in $(seq 40); do spot_at "error ok" | grep -q . && break; sleep 0.05; done
read -r ok_x ok_y < <(spot_at "error ok")
[ -n "$ok_x" ] || fail "a refused paste opened no dialog"
click_at "$ok_x" "$ok_y"
expect_title "murov-edit - assets/level2.dat"

# Play from here opens the game's own window on the level as it stands.
click_at "$play_x" "$play_y"
game_window=
for _ in $(seq 100); do
  game_window=$(xdotool search --onlyvisible --name '^MUROV ENGINE 3D' 2>/dev/null | head -n 1)
  [ -n "$game_window" ] && break
  sleep 0.1
done
[ -n "$game_window" ] || fail "Play from here opened no game window: $(cat "$work/edit.log")"
played=$(pgrep -P "$game_pid" -f murov-edit-play.dat | head -n 1)
[ -n "$played" ] || fail "the game is not the editor's child"
kill "$played"

# Ctrl+N: a new level, the 3D camera on its spawn (2, 2), not where it was. (The game's
# window took the focus; the editor's gets it back.)
xdotool windowfocus --sync "$wid"
sleep 0.3
chord ctrl n
expect_title "murov-edit - new level"
for _ in $(seq 40); do [ "$(layout_line camera)" = "camera 160 160 0" ] && break; sleep 0.05; done
[ "$(layout_line camera)" = "camera 160 160 0" ] || fail "after Ctrl+N the $(layout_line camera)"

# File > Export episode: the dialog, filled for the new level, writes an episode package
# that check-episode accepts.
for step in "menu File" "menu export_episode" "export_episode.export"; do
  for _ in $(seq 40); do spot_at "$step" | grep -q . && break; sleep 0.05; done
  read -r step_x step_y < <(spot_at "$step")
  [ -n "$step_x" ] || fail "no '$step' to click on the way to Export episode"
  click_at "$step_x" "$step_y"
done
for _ in $(seq 40); do [ -s "$work/level.zip" ] && break; sleep 0.05; done
[ -s "$work/level.zip" ] || fail "Export episode wrote no level.zip: $(cat "$work/edit.log")"
"$level_tool" check-episode "$work/level.zip" >"$work/check.txt" 2>&1 ||
  fail "check-episode refuses the exported episode: $(cat "$work/check.txt")"

# Closing the window with nothing unsaved ends the editor, and its server with it.
close_editor
kill -0 "$second" 2>/dev/null && fail "the preview server outlived the editor"
echo "PASS: painted, undone, redone and saved a wall; the 3D view is the server's frame before and after a restart; a lab copied and pasted with the keys, a quick fix clicked; Play from here opened the game; a new level exported as an episode; exit code 0"
