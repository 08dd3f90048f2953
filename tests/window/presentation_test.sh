#!/usr/bin/env bash
# Both presentation paths under Xvfb, read back from the X server: the window shows the
# screenshot (the frame buffer) enlarged four times, again after another window covered
# part of it, and after a resize to 1000x700 twice, centred in black bars; the screenshot
# taken after the resize equals a headless run's. The level holds still, so every frame
# is the same picture.
# Usage: presentation_test.sh MUROV_BINARY MUROV_LEVEL_BINARY X_WINDOW_PIXELS X_CLOSE_WINDOW
set -u
murov=$(realpath "$1")
level_tool=$(realpath "$2")
pixels=$(realpath "$3")
closer=$(realpath "$4")
here=$(dirname "$0")
source "$here/xvfb_session.sh"

# expect_picture SHOT SCALE X Y: the window shows SHOT so, black around it. One more look
# after a moment, in case the first came while a frame was on its way.
expect_picture() {
  "$pixels" "$wid" "$1" "$2" "$3" "$4" >"$work/pixels.txt" && return
  sleep 0.3
  "$pixels" "$wid" "$1" "$2" "$3" "$4" "$work/window.ppm" >"$work/pixels.txt" ||
    fail "$path: $(cat "$work/pixels.txt") (window saved as $work/window.ppm)"
}

mkdir -p "$work/headless/assets"
"$level_tool" build "$here/still_room.txt" -o "$work/headless/assets/map.dat" >/dev/null ||
  fail "the still room does not build"
printf '20: -\nF12\n' >"$work/headless/shot.demo"
(cd "$work/headless" && "$murov" --headless --playdemo shot.demo >/dev/null 2>&1) ||
  fail "the headless run failed"
[ -s "$work/headless/screenshot.bmp" ] || fail "the headless run wrote no screenshot"

start_display
for path in surface texture; do
  game="$work/$path"
  mkdir -p "$game"
  cp -r "$work/headless/assets" "$game/"
  MUROV_PRESENT=$path start_game "$game"
  [ "$(client_size)" = 1280x960 ] || fail "$path: client area is $(client_size), not 1280x960"
  take_screenshot "$game"
  cmp -s "$game/screenshot.bmp" "$work/headless/screenshot.bmp" ||
    fail "$path: the screenshot differs from the headless run's"
  expect_picture "$game/screenshot.bmp" 4 0 0
  cover_and_uncover
  expect_picture "$game/screenshot.bmp" 4 0 0

  # 1000x700 holds the picture twice (640x480), 180 pixels from the left, 110 from the top.
  xdotool windowsize "$wid" 1000 700
  wait_client_size 1000x700
  expect_picture "$game/screenshot.bmp" 2 180 110
  take_screenshot "$game"
  cmp -s "$game/screenshot.bmp" "$work/headless/screenshot.bmp" ||
    fail "$path: after the resize the screenshot differs from the headless run's"
  expect_picture "$game/screenshot.bmp" 2 180 110
  close_game
done
echo "PASS: surface and texture paths show the frame buffer x4, and x2 centred at 1000x700"
