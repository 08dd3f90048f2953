#!/usr/bin/env bash
# What moves in the level editor moves at the game's pace in real time, on a private Xvfb
# display: W held for half a second in the 3D view moves the camera as far as 30 frames
# of the game's walk, within one frame's step; Right held as long turns it by 30 frames of
# the game's turn; "run lights" counts 60 light frames a second; and the scene of map.dat
# plays in its game length (its frames at 60 a second) within 5%.
# Usage: editor_timing_test.sh MUROV_EDIT MUROV_LEVEL X_CLOSE_WINDOW
set -u
edit=$(realpath "$1")
level_tool=$(realpath "$2")
closer=$(realpath "$3")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/window/xvfb_session.sh"
source "$source_dir/tests/edit/editor_session.sh"

start_display
mkdir -p "$work/assets"
for name in map level2; do
  "$level_tool" build "$source_dir/content/levels/$name.txt" -o "$work/assets/$name.dat" >/dev/null ||
    fail "content/levels/$name.txt does not build"
done

field() { layout_line "$1" | cut -d' ' -f2-; }
click_at() {  # X Y within the window
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}
# within NAME VALUE WANT TOLERANCE
within() {
  [ $(( $2 - $3 )) -le "$4" ] && [ $(( $3 - $2 )) -le "$4" ] ||
    fail "$1 is $2, not $3 within $4"
}

# The game's walk is 3 map units a frame, its turn 4 angle steps.
start_editor "$edit" assets/level2.dat
read -r view_x view_y _ <<<"$(field view)"
click_at $((view_x + 100)) $((view_y + 100))  # the 3D view takes the keys
read -r x0 y0 a0 <<<"$(field camera)"
[ "$a0" = 0 ] || fail "the camera does not start facing east: $(field camera)"
xdotool keydown w sleep 0.5 keyup w
sleep 0.3
read -r x1 y1 a1 <<<"$(field camera)"
within "the camera's walk in 0.5 s of W" $((x1 - x0)) 90 3
[ "$y1" = "$y0" ] || fail "walking east moved the camera from y $y0 to $y1"
xdotool keydown Right sleep 0.5 keyup Right
sleep 0.3
read -r _ _ a2 <<<"$(field camera)"
within "the camera's turn in 0.5 s of Right" "$a2" 120 4

# run lights for two seconds, from one release of the button to the next: 60 light
# frames a second, give or take what the clicks' events take to arrive.
read -r lights_x lights_y <<<"$(spot_at 'run lights')"
frame0=$(field light_frame)
xdotool mousemove --window "$wid" "$lights_x" "$lights_y"
sleep 0.2
xdotool mousedown 1 sleep 0.05 mouseup 1
on=$(date +%s%N)
sleep 2
xdotool mousedown 1 sleep 0.05 mouseup 1
off=$(date +%s%N)
sleep 0.3
frame1=$(field light_frame)
within "the light frames of run lights on for $(( (off - on) / 1000000 )) ms" $((frame1 - frame0)) \
  $(( (off - on) * 60 / 1000000000 )) 3
close_editor

# The start level's scene from Play to its end.
start_editor "$edit" assets/map.dat
read -r tab_x tab_y <<<"$(spot_at 'tab Scene')"
click_at "$tab_x" "$tab_y"
read -r play_x play_y <<<"$(spot_at 'scene play')"
xdotool mousemove --window "$wid" "$play_x" "$play_y"
sleep 0.2
xdotool mousedown 1 sleep 0.05 mouseup 1
started=$(date +%s%N)
for _ in $(seq 100); do [ "$(field scene | cut -d' ' -f1)" = 1 ] && break; sleep 0.02; done
[ "$(field scene | cut -d' ' -f1)" = 1 ] || fail "Play did not start the scene"
for _ in $(seq 800); do [ "$(field scene | cut -d' ' -f1)" = 0 ] && break; sleep 0.05; done
ended=$(date +%s%N)
read -r playing frames <<<"$(field scene)"
[ "$playing" = 0 ] || fail "the scene still plays after 40 s"
took_ms=$(( (ended - started) / 1000000 ))
game_ms=$(( frames * 1000 / 60 ))
within "the scene's time in ms (its $frames frames)" "$took_ms" "$game_ms" $((game_ms / 20))
close_editor
echo "PASS: 0.5 s of W walked $((x1 - x0)) map units, of Right turned $a2 steps; run lights counted $((frame1 - frame0)) frames in 2 s; the scene of $frames frames played in $took_ms ms"
