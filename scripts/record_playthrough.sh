#!/usr/bin/env bash
# Records the playthrough that the test command replays (content/demos/playthrough.demo),
# after a change of the levels that blocks the old route. Two ways:
#
#   bash scripts/record_playthrough.sh           by hand: the game starts in its window with
#                                                --record; play, then close the window
#   bash scripts/record_playthrough.sh --pilot   by the pilot, headless, along the route in
#                                                content/demos/playthrough.route
#
# By hand, play from the start level through every level to the end of the ending scene
# (let it run; Tab skips the other scenes) without dying: win a fight and open a door in
# every level, turn on the switch in the start level's storeroom, take every key (the
# catacombs' key lies in their secret room) and walk into each level's way on. Close the
# window once the ending's last line shows. Both ways end by replaying the new demo in the
# playthrough test (tests/play/playthrough_test.cpp), which says what it misses.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
demo=$root/content/demos/playthrough.demo

cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"

case "${1:-}" in
  --pilot)
    # In a directory of its own with the build's assets, so no screenshot lands in build/.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp -r build/assets "$work/"
    (cd "$work" && "$root/build/tests/playthrough_pilot" "$root/content/demos/playthrough.route" \
       "$demo")
    ;;
  "")
    # The game records from its first frame; the first line of the file names the
    # command line, as a comment.
    (cd build && ./murov --record "$demo")
    ;;
  *)
    echo "usage: bash scripts/record_playthrough.sh [--pilot]" >&2
    exit 1
    ;;
esac

build/tests/murov_tests --gtest_filter='Playthrough.*'
