#!/usr/bin/env bash
# Starts the game in a real window on a private Xvfb display, checks the window's client
# size, presses F12 through XTEST and checks screenshot.bmp, then closes the window the
# way a window manager does and checks the exit code.
# Usage: real_window_test.sh MUROV_BINARY X_CLOSE_WINDOW_BINARY [PLATFORM]
# With PLATFORM the title's build tag must name it.
set -u
murov=$1
closer=$2
title='^MUROV ENGINE 3D - Retro Raycaster \['
[ $# -ge 3 ] && title="^MUROV ENGINE 3D - Retro Raycaster \\[v[0-9.]+ $3\\]\$"
fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

work=$(mktemp -d)
display_number=$(( 90 + RANDOM % 400 ))
Xvfb ":$display_number" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=":$display_number"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null
xwininfo -root >/dev/null 2>&1 || fail "Xvfb did not start"

cd "$work"
SDL_AUDIODRIVER=dummy "$murov" >"$work/game.log" 2>&1 &
game_pid=$!

wid=
for _ in $(seq 100); do
  wid=$(xdotool search --name "$title" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no game window titled $title appeared: $(cat "$work/game.log")"

# The window can be found before it has its final size (wine maps it with its frame first
# and then fits the X window to the client area), so the size is read until it settles.
for _ in $(seq 50); do
  info=$(xwininfo -id "$wid")
  width=$(awk '/Width:/ {print $2}' <<<"$info")
  height=$(awk '/Height:/ {print $2}' <<<"$info")
  [ "$width" = 1280 ] && [ "$height" = 960 ] && break
  sleep 0.1
done
[ "$width" = 1280 ] && [ "$height" = 960 ] || fail "client area is ${width}x${height}, not 1280x960"

xdotool windowfocus --sync "$wid"
sleep 0.3
xdotool keydown F12; sleep 0.2; xdotool keyup F12
for _ in $(seq 50); do [ -f screenshot.bmp ] && break; sleep 0.1; done
[ -f screenshot.bmp ] || fail "F12 wrote no screenshot.bmp"
size=$(stat -c %s screenshot.bmp)
[ "$size" = 307254 ] || fail "screenshot.bmp is $size bytes, not 307254"
[ "$(head -c 2 screenshot.bmp)" = BM ] || fail "screenshot.bmp does not start with BM"

"$closer" "$wid" || fail "could not send WM_DELETE_WINDOW"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not exit after the window was closed"
wait "$game_pid"
code=$?
game_pid=
[ "$code" = 0 ] || fail "exit code $code after closing the window: $(cat "$work/game.log")"
echo "PASS: window 1280x960, F12 screenshot of 307254 bytes, exit code 0 after close"
