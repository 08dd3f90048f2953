#!/usr/bin/env bash
# The three presentation paths under Xvfb, read back from the X server: the window shows the
# screenshot (the frame buffer) enlarged four times, again after another window covered
# part of it, and after a resize to 1000x700 enlarged twice, centred in black bars; the
# screenshots taken before and after the resize equal a headless run's. The level holds
# still, so every frame is the same picture until the player turns at the end, after which
# the window shows the new picture. On an X server without shared memory the game falls
# back to the window surface with the same pixels.
# Usage: presentation_test.sh MUROV_BINARY MUROV_LEVEL_BINARY X_WINDOW_PIXELS X_CLOSE_WINDOW
set -u
murov=$(realpath "$1")
level_tool=$(realpath "$2")
pixels=$(realpath "$3")
closer=$(realpath "$4")
here=$(dirname "$0")
source "$here/xvfb_session.sh"

still_room "$work/headless"
start_display
for path in surface texture xrender; do
  label=$path
  game="$work/$path"
  mkdir -p "$game"
  cp -r "$work/headless/assets" "$game/"
  MUROV_PRESENT=$path start_game "$game"
  [ "$(client_size)" = 1280x960 ] || fail "$label: client area is $(client_size), not 1280x960"
  take_screenshot "$game"
  cmp -s "$game/screenshot.bmp" "$work/headless/screenshot.bmp" ||
    fail "$label: the screenshot differs from the headless run's"
  expect_picture "$game/screenshot.bmp" 4 0 0
  cover_and_uncover
  expect_picture "$game/screenshot.bmp" 4 0 0

  # 1000x700 holds the picture twice (640x480), 180 pixels from the left, 110 from the top.
  xdotool windowsize "$wid" 1000 700
  wait_client_size 1000x700
  expect_picture "$game/screenshot.bmp" 2 180 110
  take_screenshot "$game"
  cmp -s "$game/screenshot.bmp" "$work/headless/screenshot.bmp" ||
    fail "$label: after the resize the screenshot differs from the headless run's"
  expect_picture "$game/screenshot.bmp" 2 180 110

  # A turn changes only some rows of the picture from frame to frame; the window must show
  # the last frame all the same.
  hold Right
  take_screenshot "$game"
  cmp -s "$game/screenshot.bmp" "$work/headless/screenshot.bmp" &&
    fail "$label: the view did not turn"
  expect_picture "$game/screenshot.bmp" 2 180 110
  close_game
done

# An X server without shared memory (as one reached over a network) cannot take the
# xrender path: chosen by the game or asked for, the window surface shows the same pixels,
# and the game says why it did not take the path asked for.
stop_display
start_display -extension MIT-SHM
for asked in auto xrender; do
  label="no shared memory, $asked"
  game="$work/noshm-$asked"
  mkdir -p "$game"
  cp -r "$work/headless/assets" "$game/"
  path_refusal_expected=1 MUROV_PRESENT=$asked start_game "$game"
  if [ "$asked" = xrender ]; then
    grep -q "MUROV_PRESENT=xrender: the X server cannot scale" "$work/game.log" ||
      fail "$label: the game did not say why it left the xrender path: $(cat "$work/game.log")"
  else
    [ -s "$work/game.log" ] && fail "$label: the game printed $(cat "$work/game.log")"
  fi
  take_screenshot "$game"
  cmp -s "$game/screenshot.bmp" "$work/headless/screenshot.bmp" ||
    fail "$label: the screenshot differs from the headless run's"
  expect_picture "$game/screenshot.bmp" 4 0 0
  close_game
done
echo "PASS: surface, texture and xrender paths show the frame buffer x4, and x2 centred at 1000x700; without shared memory the surface path shows the same"
