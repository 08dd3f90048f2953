#!/usr/bin/env bash
# Where the window opens. On a 1366x768 screen the 1280x960 client area does not fit: with
# no size in the settings the window opens at three times the picture, 960x720, centred,
# and writes no place into the settings, so on a 1600x1200 screen the next game opens at
# 1280x960 where it always did. A place the user gave stays, also under a window manager
# (whose frame must not push the window down a caption's height at each start), and a
# saved place that lies on no screen any more gives way to the centre.
# Usage: window_place_test.sh MUROV_BINARY MUROV_LEVEL_BINARY X_CLOSE_WINDOW
set -u
murov=$(realpath "$1")
level_tool=$(realpath "$2")
closer=$(realpath "$3")
here=$(dirname "$0")
source "$here/xvfb_session.sh"

still_room "$work/headless"
game=$work/game
mkdir -p "$game"
cp -r "$work/headless/assets" "$game/"
settings=$game/config/murov/settings.ini

screen_size=1366x768 start_display
start_game "$game"
wait_client_size 960x720
[ "$(window_place)" = 203,24 ] || fail "on 1366x768 the window is at $(window_place), not centred at 203,24"
close_game
[ -s "$settings" ] || fail "no settings were written"
grep -q '^window_' "$settings" && fail "a window nobody moved wrote its place: $(cat "$settings")"
stop_display

start_display
start_game "$game"
wait_client_size 1280x960
[ "$(window_place)" = 100,50 ] || fail "on 1600x1200 the window is at $(window_place), not 100,50"
close_game

# Moved by the user under a window manager: the next game's window is where this one was.
start_window_manager
start_game "$game"
wait_client_size 1280x960
xdotool windowmove "$wid" 200 120
sleep 0.3
moved=$(window_place)
close_game
grep -q '^window_x=' "$settings" || fail "the moved window's place was not written: $(cat "$settings")"
for run in 1 2; do
  start_game "$game"
  wait_client_size 1280x960
  [ "$(window_place)" = "$moved" ] || fail "start $run under the window manager: the window is at $(window_place), not $moved"
  close_game
done
kill "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null
wm_pid=

# A place on a screen that is gone.
sed -i 's/^window_x=.*/window_x=4000/' "$settings"
start_game "$game"
wait_client_size 1280x960
[ "$(window_place)" = 160,120 ] || fail "a saved place off the screen gave $(window_place), not the centre 160,120"
close_game
echo "PASS: the window fits a small screen at a whole scale, centred, keeps 1280x960 where it fits, keeps the user's place under a window manager and leaves a place off every screen"
