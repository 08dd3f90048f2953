#!/usr/bin/env bash
# Mouse turning and the settings that stay, in a real window under Xvfb. Relative motion
# sent through XTEST turns the player while the game holds the pointer; the pause menu and
# another window in front let it go, and going back takes it again. The recording of the
# run, turns and all, replays headless to the same dump and screenshot. Then the window's
# size and place and the minimap set in one game are where the next game in that folder
# starts. With nomouse the game leaves the pointer alone.
# Usage: mouse_test.sh MUROV_BINARY MUROV_LEVEL_BINARY X_POINTER_GRABBED X_CLOSE_WINDOW
set -u
murov=$(realpath "$1")
level_tool=$(realpath "$2")
grabbed=$(realpath "$3")
closer=$(realpath "$4")
source "$(dirname "$0")/xvfb_session.sh"

# pointer STATE WHAT: the pointer is held or free, within a second.
pointer() {
  for _ in $(seq 20); do
    [ "$("$grabbed")" = "$1" ] && return
    sleep 0.05
  done
  fail "$2: the pointer is $("$grabbed"), not $1"
}

# turn DX: horizontal motion of the mouse through XTEST, in steps a frame apart.
turn() {
  for _ in 1 2 3 4; do
    xdotool mousemove_relative -- "$1" 0
    sleep 0.05
  done
}

# dump_without_fps FILE: the dump but for its frames-per-second figure (real time).
dump_without_fps() { grep -v '"fps_value"' "$1"; }

still_room "$work/headless"
start_display
game=$work/game
mkdir "$game"
cp -r "$work/headless/assets" "$game/"
start_game "$game" --record mouse.demo --dump-state window.json
game_wid=$wid
pointer held "playing"
turn 30
turn -12
take_screenshot "$game"
cp "$game/screenshot.bmp" "$work/window.bmp"

hold Escape
pointer free "in the pause menu"
turn 40  # no turn while paused
hold Escape
pointer held "back from the pause menu"

xmessage -geometry 300x200+1200+800 "in front" >/dev/null 2>&1 &
helper_pid=$!
for _ in $(seq 50); do
  other=$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1)
  [ -n "$other" ] && break
  sleep 0.05
done
[ -n "$other" ] || fail "no other window appeared"
xdotool windowfocus --sync "$other"
pointer free "with another window in front"
turn 25  # no turn for a window in the back
xdotool windowfocus --sync "$game_wid"
pointer held "in front again"
kill "$helper_pid"
wait "$helper_pid" 2>/dev/null
helper_pid=
close_game

grep -q 'TURN=6' "$game/mouse.demo" || fail "the recording holds no mouse turn: $(cat "$game/mouse.demo")"
grep -q 'TURN=-3' "$game/mouse.demo" || fail "the recording holds no turn to the left: $(cat "$game/mouse.demo")"
grep -q '"angle": 0,' "$game/window.json" && fail "the mouse did not turn the player"
(cd "$game" && "$murov" --headless --playdemo mouse.demo --dump-state replay.json >/dev/null 2>&1) ||
  fail "the recording does not replay"
cmp -s <(dump_without_fps "$game/window.json") <(dump_without_fps "$game/replay.json") ||
  fail "the headless replay's dump differs: $(diff <(dump_without_fps "$game/window.json") <(dump_without_fps "$game/replay.json") | head)"
cmp -s "$game/screenshot.bmp" "$work/window.bmp" ||
  fail "the headless replay's screenshot differs from the window's"

# Settings that stay: a smaller window in another place and the minimap off.
start_game "$game"
xdotool windowsize "$wid" 1000 700
wait_client_size 1000x700
xdotool windowmove "$wid" 240 160
for _ in $(seq 40); do [ "$(window_place)" = 240,160 ] && break; sleep 0.05; done
[ "$(window_place)" = 240,160 ] || fail "the window did not move: $(window_place)"
hold m
close_game
grep -q '^minimap=0$' "$game/data/murov/settings.ini" || fail "the minimap setting was not written: $(cat "$game/data/murov/settings.ini")"
start_game "$game" --dump-state again.json
wait_client_size 1000x700
[ "$(window_place)" = 240,160 ] || fail "the next game's window is at $(window_place), not 240,160"
close_game
grep -q '"minimap_on": 0' "$game/again.json" || fail "the next game did not start with the minimap off"

# nomouse: the pointer stays free while the game is played.
start_game "$game" nomouse
sleep 0.3
pointer free "with nomouse"
close_game
echo "PASS: the mouse turns while held, is let go in the pause menu and behind another window, and its recording replays headless; the window's size and place and the minimap stay; nomouse leaves the pointer free"
