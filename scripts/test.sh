#!/usr/bin/env bash
# Installs what is missing, builds the optimised and the sanitizer builds, and runs every
# test in both (the real-window test runs in the optimised build); then runs every fuzz
# target for 15 seconds, all at once (scripts/fuzz.sh); then cross-builds for Windows and
# runs the Windows checks under wine against the optimised build; last makes the packages
# from the two builds (scripts/package.sh) and plays them, unpacked, from elsewhere; and
# builds the browser page (scripts/web.sh) and checks it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine

cmake -S . -B build -G Ninja -DMUROV_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMUROV_SANITIZE=ON -DMUROV_WERROR=ON \
      -DMUROV_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

bash scripts/fuzz.sh 15

bash tests/windows/run_windows_checks.sh build build-windows

bash tests/package/run_package_checks.sh build build-windows

bash tests/web/run_web_checks.sh build
