#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to
# the game (a level file first, then options).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
exec build/murov "$@"
