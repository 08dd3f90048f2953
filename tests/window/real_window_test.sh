#!/usr/bin/env bash
# Starts the game in a real window on a private Xvfb display, checks the window's client
# size, presses F12 through XTEST and checks screenshot.bmp, then closes the window the
# way a window manager does and checks the exit code; then times a run of 120 frames on
# the real clock.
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

# The loop starts a frame once 16 ms have passed on the real clock, so --frames 120 keeps
# the window up for 1.92 s and a little more (each wait ends on the next millisecond). The
# window is timed from when it shows to when it goes, each seen within 20 ms; a clock that
# ran twice as fast, or half as fast, falls outside 1.6..3.0 s.
mkdir "$work/paced"
(cd "$work/paced" && SDL_AUDIODRIVER=dummy exec "$murov" --frames 120) >"$work/game.log" 2>&1 &
game_pid=$!
window_shown() {
  xdotool search --onlyvisible --name '^MUROV ENGINE 3D - Retro Raycaster \[' >/dev/null 2>&1
}
shown=
for _ in $(seq 500); do
  window_shown && { shown=$(date +%s%N); break; }
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.02
done
[ -n "$shown" ] || fail "no game window appeared for the paced run: $(cat "$work/game.log")"
gone=
for _ in $(seq 500); do
  window_shown || { gone=$(date +%s%N); break; }
  sleep 0.02
done
[ -n "$gone" ] || fail "the window of --frames 120 was still up after 10 s"
code=0
wait "$game_pid" || code=$?
game_pid=
[ "$code" = 0 ] || fail "exit code $code after --frames 120: $(cat "$work/game.log")"
up_ms=$(( (gone - shown) / 1000000 ))
[ "$up_ms" -ge 1600 ] && [ "$up_ms" -le 3000 ] ||
  fail "120 frames kept the window up for $up_ms ms, not about 1920 ms"
echo "PASS: window 1280x960, F12 screenshot of 307254 bytes, exit code 0 after close, 120 frames in $up_ms ms"
