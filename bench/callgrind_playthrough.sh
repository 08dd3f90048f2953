#!/usr/bin/env bash
# Instructions of the whole frame and of the view over the shipped playthrough, per pixel,
# under callgrind: the demo content/demos/playthrough.demo replayed as a timedemo through
# every level of the episode. Builds nothing: give it a Release build directory (its game,
# murov-level, and the levels and texture pack in its assets/).
#
#   bench/callgrind_playthrough.sh BUILD_DIR [RUNS]
#
# RUNS (default "shipped 0 1 2"): "shipped" plays the levels as they ship, each in its own
# light mode; 0, 1 and 2 play copies of them with every level's light mode forced to flat,
# Lightmap or dynamic (the light mode changes no play, so every copy replays the same
# route). For each run it prints the frames, the instructions per pixel of the whole frame
# (run_frame) and of the 3D view (render_view), and the share of the HUD and overlays
# (draw_info_overlay and draw_status_hud) in the whole frame.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [RUNS]" >&2
  exit 2
}
[[ $# -ge 1 && $# -le 2 ]] || usage
build=$(realpath "$1")
runs=${2:-shipped 0 1 2}
demo=$(realpath "$(dirname "$0")/..")/content/demos/playthrough.demo
pixels=76800

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/forced_light_levels.sh
source "$(dirname "$0")/forced_light_levels.sh"
require_build "$build"

# Inclusive instructions of one function in a callgrind_annotate --inclusive=yes listing.
inclusive() {
  awk -v name="$2" 'index($0, ":" name " [") || index($0, ":" name "\n") {
    gsub(",", "", $1); print $1; found = 1; exit } END { if (!found) print 0 }' "$1"
}

for run in $runs; do
  dir=$work/run_$run
  make_light_assets "$build" "$run" "$dir/assets"
  (
    cd "$dir"
    valgrind --tool=callgrind --toggle-collect='run_frame()' --callgrind-out-file=cg.out \
      "$build/murov" --timedemo "$demo" >valgrind.log 2>&1 || {
      cat valgrind.log >&2
      exit 1
    }
  )
  frames=$(sed -n 's/^timedemo: \([0-9]*\) frames.*/\1/p' "$dir/valgrind.log")
  callgrind_annotate --inclusive=yes --threshold=100 "$dir/cg.out" >"$dir/listing.txt" 2>/dev/null
  frame=$(inclusive "$dir/listing.txt" 'run_frame()')
  view=$(inclusive "$dir/listing.txt" 'render_view()')
  overlay=$(inclusive "$dir/listing.txt" 'draw_info_overlay(int)')
  status=$(inclusive "$dir/listing.txt" 'draw_status_hud()')
  label=$run
  [[ $run == shipped ]] || label="light mode $run"
  awk -v label="$label" -v frames="$frames" -v frame="$frame" -v view="$view" \
    -v hud=$((overlay + status)) -v pixels="$pixels" 'BEGIN {
    printf "%s: %d frames, whole frame %.2f instructions per pixel, view %.2f, HUD and overlays %.2f (%.1f%% of the frame)\n",
      label, frames, frame / frames / pixels, view / frames / pixels, hud / frames / pixels,
      100 * hud / frame
  }'
done
