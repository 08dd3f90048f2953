#!/usr/bin/env bash
# The Windows build's window under wine on a 1366x768 screen, where the 1280x960 client
# area does not fit: with no size in the settings it opens at three times the picture,
# 960x720, centred across the screen, for the engine alone and for the game from the
# title (which the start menu starts); closed at the title, the game ends at once.
# Usage: window_fit_wine_test.sh MUROV_WINE_WRAPPER X_CLOSE_WINDOW
set -u
murov=$1
closer=$(realpath "$2")
source "$(dirname "$0")/../window/xvfb_session.sh"

screen_size=1366x768 start_display
for words in "" "--title"; do
  game=$work/game${words:+-title}
  mkdir -p "$game"
  # shellcheck disable=SC2086  # no words, or one
  start_game "$game" --portable $words
  wait_client_size 960x720
  x=$(window_place)
  [ "${x%,*}" = 203 ] || fail "murov.exe $words: the window is at $x, not centred across the screen at x 203"
  close_game
done
echo "PASS: under wine the window fits a 1366x768 screen at 960x720, centred"
