#!/usr/bin/env bash
# Starts the game in a real window on a private Xvfb display, checks the window's client
# size, presses F12 through XTEST and checks screenshot.bmp, then closes the window the
# way a window manager does and checks the exit code.
# Usage: real_window_test.sh MUROV_BINARY X_CLOSE_WINDOW_BINARY [PLATFORM]
# With PLATFORM the title's build tag must name it.
set -u
murov=$(realpath "$1")
closer=$(realpath "$2")
source "$(dirname "$0")/xvfb_session.sh"

start_display
mkdir "$work/game"
start_game "$work/game"
if [ $# -ge 3 ]; then
  title=$(xdotool getwindowname "$wid")
  [[ $title =~ ^MUROV\ ENGINE\ 3D\ -\ Retro\ Raycaster\ \[v[0-9.]+\ $3\]$ ]] ||
    fail "the title '$title' does not name the platform $3"
fi
# The window can be found before it has its final size (wine maps it with its frame first
# and then fits the X window to the client area), so the size is polled until it settles.
wait_client_size 1280x960

take_screenshot "$work/game"
size=$(stat -c %s "$work/game/screenshot.bmp")
[ "$size" = 307254 ] || fail "screenshot.bmp is $size bytes, not 307254"
[ "$(head -c 2 "$work/game/screenshot.bmp")" = BM ] || fail "screenshot.bmp does not start with BM"

close_game
echo "PASS: window 1280x960, F12 screenshot of 307254 bytes, exit code 0 after close"
