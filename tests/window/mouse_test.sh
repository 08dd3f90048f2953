#!/usr/bin/env bash
# Mouse turning and the settings that stay, in a real window under Xvfb. Relative motion
# sent through XTEST turns the player while the game holds the pointer; the pause menu and
# another window in front let it go, and going back takes it again. The recording of the
# run, turns and all, replays headless to the same dump and screenshot. Turns to the left
# are the mirror image of turns to the right, what is left of a step does not carry across
# the pause menu, and a dead player's game lets the pointer go. Then the window's size
# (its height alone too), place, fullscreen and the minimap set in one game, and the mouse
# sensitivity of the settings file, are where the next game in that folder starts. With
# nomouse the game leaves the pointer alone.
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

# turn_sums DEMO: the mouse's turns of a recording added up between its Esc presses, one sum
# for the frames before the first press, one for those while it is held and up to the next
# press, and so on.
turn_sums() {
  awk 'BEGIN { part = 0 }
       /^#/ || /^SET / || NF == 0 { next }
       {
         n = 1; line = $0
         if (match(line, /^[0-9]+:/)) { n = substr(line, 1, RLENGTH - 1) + 0; line = substr(line, RLENGTH + 1) }
         esc = line ~ /(^| )ESC( |$)/
         if (esc && !in_esc) part++
         in_esc = esc
         if (match(line, /TURN=-?[0-9]+/)) sum[part] += n * substr(line, RSTART + 5, RLENGTH - 5)
       }
       END { for (i = 0; i <= part; i++) printf "%s%d", (i ? " " : ""), sum[i]; print "" }' "$1"
}

# pause_and_go_on: the pause menu opened and closed again, the pointer let go and taken.
pause_and_go_on() {
  hold Escape
  pointer free "in the pause menu"
  hold Escape
  pointer held "back from the pause menu"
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

# Mirror images and the pause: 48 pixels at 20 steps per 100 pixels are 9.6 steps, so each
# turn of them leaves 0.6 of a step. To the right, again to the right after the pause menu
# (which drops what was left), and to the left after it once more: 9, 9 and -9 steps.
mirror=$work/mirror
mkdir "$mirror"
cp -r "$work/headless/assets" "$mirror/"
start_game "$mirror" --record turns.demo
pointer held "playing"
turn 12
pause_and_go_on
turn 12
pause_and_go_on
turn -12
close_game
sums=$(turn_sums "$mirror/turns.demo")
[ "$sums" = "9 0 9 0 -9" ] ||
  fail "turns of 48 pixels right, right after a pause and left after another made $sums steps, not 9 0 9 0 -9: $(cat "$mirror/turns.demo")"

# A dead player's game lets the pointer go: the still room with enemies around the start.
deadly=$work/deadly
mkdir "$deadly"
cp -r "$work/headless/assets" "$deadly/"
{
  cat "$(dirname "$0")/still_room.txt"
  for cell in "13 5" "15 5" "14 4" "14 6"; do echo "entity cell $cell texture 13 kind enemy"; done
} >"$work/deadly.txt"
"$level_tool" build "$work/deadly.txt" -o "$deadly/assets/deadly.dat" >/dev/null ||
  fail "the room with enemies does not build"
start_game "$deadly" deadly.dat --dump-state dead.json
pointer held "alive"
for _ in $(seq 200); do
  pointer_state=$("$grabbed")
  [ "$pointer_state" = free ] && break
  sleep 0.05
done
close_game
grep -q '"dead": 1' "$deadly/dead.json" || fail "the player did not die among the enemies"
[ "$pointer_state" = free ] || fail "the pointer is still held after the player died"

# The mouse sensitivity of the settings file turns the player and stays in the file: 120
# pixels at 50 steps per 100 pixels are 60 steps, in this game and in the next. The file
# lies where older games kept it, in the data directory: the first game reads it from there
# and moves it into the settings directory, where the second finds it.
sensitive=$work/sensitive
mkdir -p "$sensitive/data/murov"
cp -r "$work/headless/assets" "$sensitive/"
echo "mouse_sensitivity=50" >"$sensitive/data/murov/settings.ini"
for run in 1 2; do
  start_game "$sensitive" --record "sensitive$run.demo"
  pointer held "playing at sensitivity 50"
  turn 30
  close_game
  [ "$(turn_sums "$sensitive/sensitive$run.demo")" = 60 ] ||
    fail "game $run turned $(turn_sums "$sensitive/sensitive$run.demo") steps for 120 pixels at sensitivity 50, not 60"
  grep -q '^mouse_sensitivity=50$' "$sensitive/config/murov/settings.ini" ||
    fail "game $run did not keep the sensitivity: $(cat "$sensitive/config/murov/settings.ini")"
  [ ! -e "$sensitive/data/murov/settings.ini" ] ||
    fail "game $run left the settings file in the data directory"
done

# Settings that stay: a smaller window in another place and the minimap off.
start_game "$game"
xdotool windowsize "$wid" 1000 700
wait_client_size 1000x700
xdotool windowmove "$wid" 240 160
for _ in $(seq 40); do [ "$(window_place)" = 240,160 ] && break; sleep 0.05; done
[ "$(window_place)" = 240,160 ] || fail "the window did not move: $(window_place)"
hold m
close_game
grep -q '^minimap=0$' "$game/config/murov/settings.ini" || fail "the minimap setting was not written: $(cat "$game/config/murov/settings.ini")"
start_game "$game" --dump-state again.json
wait_client_size 1000x700
[ "$(window_place)" = 240,160 ] || fail "the next game's window is at $(window_place), not 240,160"
close_game
grep -q '"minimap_on": 0' "$game/again.json" || fail "the next game did not start with the minimap off"

# Only the height changed: the next game opens with it.
start_game "$game"
wait_client_size 1000x700
xdotool windowsize "$wid" 1000 500
wait_client_size 1000x500
close_game
start_game "$game"
wait_client_size 1000x500
[ "$(window_place)" = 240,160 ] || fail "after a change of height the window is at $(window_place), not 240,160"
# Closed in fullscreen: the next game starts in fullscreen and goes back to that window.
hold alt+Return
wait_client_size 1600x1200
close_game
grep -q '^fullscreen=1$' "$game/config/murov/settings.ini" || fail "fullscreen was not written: $(cat "$game/config/murov/settings.ini")"
start_game "$game"
wait_client_size 1600x1200
hold alt+Return
wait_client_size 1000x500
[ "$(window_place)" = 240,160 ] || fail "out of fullscreen the window is at $(window_place), not 240,160"
close_game
grep -q '^fullscreen=0$' "$game/config/murov/settings.ini" || fail "leaving fullscreen was not written: $(cat "$game/config/murov/settings.ini")"

# nomouse: the pointer stays free while the game is played.
start_game "$game" nomouse
sleep 0.3
pointer free "with nomouse"
close_game
echo "PASS: the mouse turns while held, alike both ways, is let go in the pause menu, behind another window and after death, and its recording replays headless; the sensitivity, the window's size (its height alone too), place and fullscreen and the minimap stay; nomouse leaves the pointer free"
