#!/usr/bin/env bash
# The game alone on an X server that resets when its last client leaves: the game closes
# its first display connection while it chooses how to present, and must still come up in
# a real window every time, not on a driver that shows nothing. Ten starts in a row.
# Usage: lone_client_test.sh MUROV_BINARY
set -u
murov=$(realpath "$1")
source "$(dirname "$0")/xvfb_session.sh"

start_display resetting
mkdir "$work/game"
for start in $(seq 10); do
  start_game "$work/game" --frames 90
  wait "$game_pid" || fail "start $start: exit code $?"
  game_pid=
done
echo "PASS: ten starts alone on a resetting X server each showed the window"
