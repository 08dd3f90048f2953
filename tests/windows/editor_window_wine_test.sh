#!/usr/bin/env bash
# murov-edit.exe's window under wine on a private Xvfb display: it opens on the second
# level laid out to the screen, its 3D view shows murov.exe's preview frame pixel for pixel
# (the frame `murov-edit.exe --run` renders, enlarged), a wall painted with the mouse is
# undone with Ctrl+Z, Play from here opens the game's window through CreateProcess, and
# closing the window ends the editor with exit code 0.
# Usage: editor_window_wine_test.sh WINE WINDOWS_BUILD LINUX_BUILD
set -u
wine=$1
windows_build=$(cd "$2" && pwd)
linux_build=$(cd "$3" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
view_pixels=$linux_build/tests/edit/x_view_pixels
closer=$linux_build/tests/x_close_window
source "$source_dir/tests/window/xvfb_session.sh"
editor_layout_name="Z:$work/layout.txt"
source "$source_dir/tests/edit/editor_session.sh"

start_display
mkdir -p "$work/assets/textures"
cp "$windows_build"/assets/*.dat "$work/assets/"
cp "$windows_build/assets/textures/texturepack.bin" "$work/assets/textures/"
# %APPDATA% is the wine prefix's; the editor's settings start afresh there.
settings=$(ls -d "${WINEPREFIX:?}"/drive_c/users/*/AppData/Roaming 2>/dev/null | head -n 1)/murov/murov-edit/settings.ini
rm -f "$settings"
start_editor "$wine" "$windows_build/murov-edit.exe" assets/level2.dat
sleep 0.5
read -r _ view_x view_y view_scale < <(layout_line view)
read -r _ grid_x grid_y cell < <(layout_line grid)
title() { xdotool getwindowname "$wid"; }
expect_title() {
  for _ in $(seq 60); do [ "$(title)" = "$1" ] && return; sleep 0.05; done
  fail "the title is '$(title)', not '$1'"
}
expect_title "murov-edit - assets/level2.dat"

printf 'render 224 992 0 expected.png\n' >"$work/render.edit"
(cd "$work" && "$wine" "$windows_build/murov-edit.exe" --run render.edit assets/level2.dat) ||
  fail "render under wine failed"
compare_view() {
  for _ in 1 2 3; do
    "$view_pixels" compare "$wid" "$work/expected.png" "$view_x" "$view_y" "$view_scale" \
      >"$work/pixels.txt" && return
    sleep 0.5
  done
  "$view_pixels" shot "$wid" "$work/window.png"
  fail "$1: $(cat "$work/pixels.txt")"
}
compare_view "the 3D view under wine is not the server's frame"

xdotool mousemove --window "$wid" $((grid_x + 5 * cell + cell / 2)) $((grid_y + 3 * cell + cell / 2))
sleep 0.4
xdotool mousedown 1 sleep 0.15 mouseup 1
expect_title "murov-edit - assets/level2.dat *"
xdotool keydown ctrl keydown z sleep 0.15 keyup z keyup ctrl
expect_title "murov-edit - assets/level2.dat"

read -r play_x play_y < <(spot_at play)
xdotool mousemove --window "$wid" "$play_x" "$play_y"
sleep 0.4
xdotool mousedown 1 sleep 0.15 mouseup 1
game_window=
for _ in $(seq 300); do
  game_window=$(xdotool search --onlyvisible --name '^MUROV ENGINE 3D' 2>/dev/null | head -n 1)
  [ -n "$game_window" ] && break
  sleep 0.1
done
[ -n "$game_window" ] || fail "Play from here opened no game window under wine: $(cat "$work/edit.log")"
"$closer" "$game_window" || fail "could not close the game's window"
sleep 1

close_editor
[ -f "$settings" ] ||
  fail "the settings did not go under %APPDATA%\\murov\\murov-edit"
echo "PASS: murov-edit.exe under wine: the 3D view is murov.exe's frame, a painted wall is undone, Play from here opened the game, the settings are under %APPDATA%, exit code 0"
