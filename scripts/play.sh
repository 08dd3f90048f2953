#!/usr/bin/env bash
# Installs what is missing, builds (the game and its levels, into build/assets/), and
# starts the game in a window from build/, where it finds assets/map.dat, with its effects
# and music (--game). Extra arguments go to the game (a level file first, then options);
# level names resolve under assets/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
cd build
exec ./murov "$@" --game
