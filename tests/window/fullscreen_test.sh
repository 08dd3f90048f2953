#!/usr/bin/env bash
# Alt+Enter under Xvfb, on the three presentation paths, with a window manager (which grants
# fullscreen) and without one (where the game covers the display itself): the window goes
# to fullscreen, the whole 1600x1200 screen with the picture enlarged five times, and
# back to its 1280x960 client area where it was. The game sees no key: the screenshot
# after the toggles equals a headless run's.
# Usage: fullscreen_test.sh MUROV_BINARY MUROV_LEVEL_BINARY X_WINDOW_PIXELS X_CLOSE_WINDOW
set -u
murov=$(realpath "$1")
level_tool=$(realpath "$2")
pixels=$(realpath "$3")
closer=$(realpath "$4")
here=$(dirname "$0")
source "$here/xvfb_session.sh"

still_room "$work/headless"
shot="$work/headless/screenshot.bmp"

start_display
for manager in none openbox; do
  [ "$manager" = openbox ] && start_window_manager
  for path in surface texture xrender; do
    label="$path, window manager $manager"
    game="$work/$manager-$path"
    mkdir -p "$game"
    cp -r "$work/headless/assets" "$game/"
    MUROV_PRESENT=$path start_game "$game"
    wait_client_size 1280x960
    expect_picture "$shot" 4 0 0
    place=$(window_place)

    hold alt+Return
    wait_client_size 1600x1200
    [ "$(window_place)" = 0,0 ] || fail "$label: fullscreen window at $(window_place), not 0,0"
    expect_picture "$shot" 5 0 0
    hold alt+Return
    wait_client_size 1280x960
    [ "$(window_place)" = "$place" ] || fail "$label: window back at $(window_place), not $place"
    expect_picture "$shot" 4 0 0

    take_screenshot "$game"
    cmp -s "$game/screenshot.bmp" "$shot" || fail "$label: the screenshot differs from the headless run's"
    close_game
  done
done
echo "PASS: Alt+Enter goes to fullscreen and back on the three paths, with and without a window manager"
