#!/usr/bin/env bash
# Instructions spent in render_view (and everything it calls) over a headless run of the
# default level, per call and per pixel. Builds nothing: give it a murov binary, ideally
# of the Release build.
#   bench/callgrind_render_view.sh build/murov [frames]
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 MUROV_BINARY [FRAMES]" >&2
  exit 2
fi
binary=$(realpath "$1")
frames=${2:-100}
pixels=76800

# Collection is switched on inside render_view only; check the symbol is there.
symbols=$(nm -C "$binary")
if ! grep -q ' render_view()$' <<<"$symbols"; then
  echo "$0: no render_view() symbol in $binary" >&2
  exit 1
fi

# An empty working directory: no project file, level or texture pack changes the run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
valgrind --tool=callgrind --toggle-collect='render_view*' --callgrind-out-file=callgrind.out \
  "$binary" --headless --frames "$frames" >valgrind.log 2>&1 || {
  cat valgrind.log >&2
  exit 1
}

# The file's "summary:" or "totals:" line holds the instructions collected.
total=$(awk '/^(summary|totals):/ { print $2; exit }' callgrind.out)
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
