#!/usr/bin/env bash
# A long random-play soak in the sanitizer build: both runs of the random-play test (one
# per seed, at once), each for FRAMES frames (default 1,000,000), or one run of SEED.
# An invariant that breaks stops its run with the session's demo saved in build-asan/.
#
#   bash scripts/soak.sh                  a million frames per seed
#   bash scripts/soak.sh 200000 17        200,000 frames of seed 17
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1000000}
bash scripts/deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMUROV_SANITIZE=ON \
      -DMUROV_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$(nproc)"
export MUROV_PLAY_FRAMES=$frames ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
       UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
runs=(seed1 seed2)
if [ $# -ge 2 ]; then
  export MUROV_PLAY_SEED=$2
  runs=(seed1)
fi
pids=()
for r in "${runs[@]}"; do
  build-asan/tests/murov_tests --gtest_filter="Seeds/RandomPlay.*/$r" >"build-asan/soak-$r.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!runs[@]}"; do
  if ! wait "${pids[$i]}"; then failed=1; fi
  grep -v '^\[\|^Running main\|^Note:' "build-asan/soak-${runs[$i]}.log" || true
done
exit $failed
