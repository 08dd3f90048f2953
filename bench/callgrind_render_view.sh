#!/usr/bin/env bash
# Instructions spent in render_view (and everything it calls), per call and per pixel.
# Builds nothing: give it binaries of the Release build.
#
#   bench/callgrind_render_view.sh build/murov [FRAMES]
#       a headless run of the default level (light mode 0, the start view)
#   bench/callgrind_render_view.sh --turn build/bench/render_view_bench [MODES]
#       the lit benchmark hall, a camera turning a full circle in 128 views, in each light
#       mode given (default "0 1 2"): the average over the turn and the worst view
#   bench/callgrind_render_view.sh --crowd-turn build/bench/render_view_bench [MODES]
#       the same on the lit benchmark crowd, sprites in a ring round the camera
set -euo pipefail

usage() {
  echo "usage: $0 MUROV_BINARY [FRAMES]" >&2
  echo "       $0 --turn|--crowd-turn RENDER_VIEW_BENCH [MODES]" >&2
  exit 2
}
pixels=76800

# Collection is switched on inside render_view only; check the symbol is there.
check_symbol() {
  local symbols
  symbols=$(nm -C "$1")
  if ! grep -q ' render_view()$' <<<"$symbols"; then
    echo "$0: no render_view() symbol in $1" >&2
    exit 1
  fi
}

# The instructions collected in one callgrind output file (its "summary:" or "totals:").
collected() { awk '/^(summary|totals):/ { print $2; exit }' "$1"; }

# An empty working directory: no project file, level or texture pack changes the run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ ${1:-} == --turn || ${1:-} == --crowd-turn ]]; then
  turn=$1
  [[ $# -ge 2 && $# -le 3 ]] || usage
  binary=$(realpath "$2")
  modes=${3:-0 1 2}
  check_symbol "$binary"
  cd "$work"
  for mode in $modes; do
    rm -f cg.*
    # One dump as each render_view returns: one file per view, numbered in turn order.
    valgrind --tool=callgrind --toggle-collect='render_view()' --dump-after='render_view()' \
      --callgrind-out-file=cg.out "$binary" "$turn" "$mode" >valgrind.log 2>&1 || {
      cat valgrind.log >&2
      exit 1
    }
    for n in $(seq 1 128); do
      [[ -f cg.out.$n ]] || { echo "$0: no dump for view $n in light mode $mode" >&2; exit 1; }
      echo "$((n - 1)) $(collected "cg.out.$n")"
    done | awk -v mode="$mode" -v pixels="$pixels" '
      { sum += $2; if ($2 > worst) { worst = $2; view = $1 } n++ }
      END {
        average = sum / n
        printf "light mode %d: %d views, %.0f instructions per call, %.2f per pixel on average\n",
          mode, n, average, average / pixels
        printf "  worst view %d (angle %d): %d instructions, %.2f per pixel, %.2f times the average\n",
          view, view * 4, worst, worst / pixels, worst / average
      }'
  done
  exit 0
fi

[[ $# -ge 1 && $# -le 2 ]] || usage
binary=$(realpath "$1")
frames=${2:-100}
check_symbol "$binary"
cd "$work"
valgrind --tool=callgrind --toggle-collect='render_view*' --callgrind-out-file=callgrind.out \
  "$binary" --headless --frames "$frames" >valgrind.log 2>&1 || {
  cat valgrind.log >&2
  exit 1
}

total=$(collected callgrind.out)
# Calls into render_view, from the call records of its callers ("cfn=" then "calls=").
# Names are compressed to "(id)" after their first mention, so learn the id first.
calls=$(awk '
  match($0, /\([0-9]+\) render_view\(\)/) { id = substr($0, RSTART, index(substr($0, RSTART), ")")) }
  /^cfn=/ { into = (id != "" && index($0, "cfn=" id) == 1) }
  /^calls=/ && into { split($0, f, /[= ]/); n += f[2]; into = 0 }
  END { print n + 0 }' callgrind.out)
if [[ $calls -eq 0 ]]; then
  echo "$0: found no calls of render_view in the profile" >&2
  exit 1
fi
awk -v total="$total" -v calls="$calls" -v pixels="$pixels" 'BEGIN {
  printf "render_view: %d instructions in %d calls\n", total, calls
  printf "  %.0f instructions per call, %.2f per pixel (%d pixels)\n",
    total / calls, total / calls / pixels, pixels
}'
