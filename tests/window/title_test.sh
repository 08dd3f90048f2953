#!/usr/bin/env bash
# The game from the title in a real window under Xvfb. On a 1366x768 screen its window
# fits the screen (three times the picture); the mouse chooses New game and Normal by
# clicks on their rows; a key rebound in the settings file (forward on I) walks, and the
# recording holds the engine's key (W), so it replays headless without the settings to the
# same dump. Closing the window with progress to lose asks first, and a second close ends
# the game. The language and a key changed in Options and Controls are in the settings
# file. On a 1600x1200 screen the window is 1280x960.
# Usage: title_test.sh MUROV_BINARY MUROV_LEVEL_BINARY X_CLOSE_WINDOW
set -u
murov=$(realpath "$1")
level_tool=$(realpath "$2")
closer=$(realpath "$3")
source "$(dirname "$0")/xvfb_session.sh"

still_room "$work/headless"
game=$work/game
mkdir -p "$game/config/murov"
cp -r "$work/headless/assets" "$game/"
printf 'language=1\nbind_forward=I - -\n' >"$game/config/murov/settings.ini"

# click X Y: the left button at frame pixel (X, Y) of the window's picture, SCALE times
# enlarged from the client area's corner.
click() {
  xdotool mousemove --window "$wid" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2))
  sleep 0.15
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.2
}

screen_size=1366x768 start_display
start_game "$game" --title --record "$game/title.demo" --dump-state "$game/title.json"
wait_client_size 960x720
scale=3
sleep 0.5
# The title's rows are 14 pixels high from y 92; New game is the first. The difficulty's
# rows start at y 84: Normal is the second.
click 160 98
click 160 104
sleep 0.3
xdotool keydown i
sleep 0.6
xdotool keyup i
sleep 0.2
# Quit from the game menu, which asks (there is progress to lose): Yes.
for key in Escape Up Return Up Return; do hold "$key"; sleep 0.1; done
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game menu's Quit did not end the game"
wait "$game_pid" || fail "the game ended with an error: $(cat "$work/game.log")"
game_pid=

dump=$(cat "$game/title.json")
grep -q '"difficulty": 1' <<<"$dump" || fail "the clicks did not start a normal game: $dump"
grep -q '"in_game": 1' <<<"$dump" || fail "no game under way at the end: $dump"
grep -q '"screen": 13' <<<"$dump" || fail "Quit did not ask first: $dump"
grep -q 'POINT=' "$game/title.demo" || fail "the recording holds no pointer"
grep -Eq '(^|[: ])W( |$)' "$game/title.demo" || fail "the recording holds no W: $(cat "$game/title.demo")"
grep -Eq '(^|[: ])I( |$)' "$game/title.demo" && fail "the recording holds the key I, not the engine's W"

# The recording without the settings file, headless: the same game.
(cd "$game" && "$murov" --title --headless --playdemo title.demo --dump-state replay.json \
  >"$work/replay.log" 2>&1) || fail "the replay failed: $(cat "$work/replay.log")"
without_fps() { grep -v '"fps_value"' "$1"; }
diff <(without_fps "$game/title.json") <(without_fps "$game/replay.json") >"$work/diff.txt" ||
  fail "the replay differs: $(cat "$work/diff.txt")"

# The window's close button with progress to lose asks first; a second close ends it.
start_game "$game" --title
for key in Return Return; do hold "$key"; sleep 0.1; done
xdotool keydown i
sleep 0.5
xdotool keyup i
"$closer" "$wid" || fail "could not send WM_DELETE_WINDOW"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended at the first close, with progress to lose"
close_game

# Options and Controls: the language switched and forward's key rebound in the menus are
# in the settings file the game writes as it quits from the title.
grep -qx 'language=1' "$game/config/murov/settings.ini" &&
  grep -qx 'bind_forward=I - -' "$game/config/murov/settings.ini" ||
  fail "the settings before the menus: $(cat "$game/config/murov/settings.ini")"
start_game "$game" --title
sleep 0.3
# Options, the fourth entry: the language is the row above Back; Right switches it.
for key in Down Down Down Return Up Up Right Escape; do hold "$key"; sleep 0.1; done
# Controls, the fifth: Enter on forward's key, then U. Quit, the last entry, asks nothing
# at the title.
for key in Down Return Return u Escape Down Down Down Return; do hold "$key"; sleep 0.1; done
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the title's Quit did not end the game"
wait "$game_pid" || fail "the game ended with an error: $(cat "$work/game.log")"
game_pid=
grep -qx 'language=0' "$game/config/murov/settings.ini" ||
  fail "the language chosen in Options is not in the settings: $(cat "$game/config/murov/settings.ini")"
grep -qx 'bind_forward=U - -' "$game/config/murov/settings.ini" ||
  fail "the key bound in Controls is not in the settings: $(cat "$game/config/murov/settings.ini")"
stop_display

start_display
start_game "$game" --title
wait_client_size 1280x960
close_game
echo "ok"
