#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs every target at once for SECONDS (default 15), each seeded
# from tests/fuzz/corpus/NAME/ (and the shipped content where it fits). Inputs that find
# something new go to build-fuzz/corpus/NAME/; an input that breaks a target is saved as
# build-fuzz/findings/NAME-crash-* (or -leak-, -timeout-, -oom-) and fails the run.
#
#   bash scripts/fuzz.sh              the short run of the test command
#   bash scripts/fuzz.sh 3600         an hour per target
#   bash scripts/fuzz.sh 600 demo     ten minutes of one target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
bash scripts/deps.sh

# -O1 keeps every sanitizer report and runs the targets about three times as fast as -O0.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
      -DCMAKE_CXX_COMPILER=clang++-14 -DMUROV_FUZZ=ON -DMUROV_TESTS=OFF -DMUROV_BENCHMARKS=OFF -DMUROV_WERROR=ON \
      >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine
cmake --build build-fuzz -j "$jobs" --target fuzz_targets murov_levels

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# Seeds beyond the target's own corpus.
extra_seeds() {
  case "$1" in
    level_load) echo "$root/build-fuzz/assets" ;;
    level_text) echo "$root/content/levels" ;;
    png_texture) echo "$root/content/textures" ;;
    wave_mixer) echo "$root/content/sounds" ;;
  esac
}

# The targets work in scratch directories of their own: every path they get is absolute.
root=$PWD
mkdir -p build-fuzz/findings
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  # shellcheck disable=SC2046
  "build-fuzz/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$root/build-fuzz/findings/$t-" \
      "$root/build-fuzz/corpus/$t" "$root/tests/fuzz/corpus/$t" $(extra_seeds "$t") \
      >"build-fuzz/findings/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    # -a: a log may hold the binary words of libFuzzer's recommended dictionary.
    runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/findings/$t.log" |
           grep -o '[0-9]*$' || echo '?')
    echo "fuzz $t: $runs inputs in ${seconds} s, nothing found"
  else
    failed=1
    echo "fuzz $t: FAILED; the end of build-fuzz/findings/$t.log:"
    tail -n 40 "build-fuzz/findings/$t.log"
  fi
done
exit $failed
