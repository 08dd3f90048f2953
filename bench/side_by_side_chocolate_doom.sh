#!/usr/bin/env bash
# Frames per second of this engine's shipped playthrough side by side with Chocolate Doom's
# timedemos, in one run on this machine. A benchmark, run by hand, never by the tests.
#
#   bench/side_by_side_chocolate_doom.sh BUILD_DIR [RUNS] [REPEATS]
#
# The peer is Debian's chocolate-doom playing the six demos of Debian's freedoom WADs
# (freedoom1 and freedoom2, DEMO1 to DEMO3) at 320x200 with -timedemo -noblit -nosound; as
# root the script installs the two packages when they are missing, and it says it skipped
# and leaves with 0 when they cannot be had. This engine plays content/demos/playthrough.demo
# as a timedemo (RUNS as bench/callgrind_playthrough.sh: the shipped levels, and copies with
# every level in light mode 0, 1 or 2; default "shipped 0 1 2").
#
# Both programs are single-threaded, so each is timed by the processor time of its process
# (user and system, start-up included), the least of REPEATS runs (default 3) of each demo:
# on a shared machine that is steadier than the wall clock. Frames per second are the frames
# played over that time; the ratio is this engine's over the peer's.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [RUNS] [REPEATS]" >&2
  exit 2
}
[[ $# -ge 1 && $# -le 3 ]] || usage
build=$(realpath "$1")
runs=${2:-shipped 0 1 2}
repeats=${3:-3}
demo=$(realpath "$(dirname "$0")/..")/content/demos/playthrough.demo
# shellcheck source=bench/forced_light_levels.sh
source "$(dirname "$0")/forced_light_levels.sh"
require_build "$build"

peer=/usr/games/chocolate-doom
wads=/usr/share/games/doom
if [[ ! -x $peer || ! -f $wads/freedoom1.wad || ! -f $wads/freedoom2.wad ]]; then
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y chocolate-doom freedoom >/dev/null 2>&1 || true
  fi
  if [[ ! -x $peer || ! -f $wads/freedoom1.wad || ! -f $wads/freedoom2.wad ]]; then
    echo "skipped: Debian's chocolate-doom and freedoom packages are not installed and could not be"
    exit 0
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home  # the peer writes its settings there
mkdir -p "$HOME"

# The processor seconds of one command, user and system, as "SECONDS"; its output in
# $work/out.txt.
cpu_seconds() {
  local TIMEFORMAT='%3U %3S'
  { time "$@" >"$work/out.txt" 2>&1; } 2>"$work/time.txt" || true
  awk '{ printf "%.3f\n", $1 + $2 }' "$work/time.txt"
}

# The least of the repeats.
least() { sort -g | head -n 1; }

peer_frames=0
peer_seconds=0
for wad in freedoom1 freedoom2; do
  for name in demo1 demo2 demo3; do
    times=$(for _ in $(seq "$repeats"); do
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy cpu_seconds \
        "$peer" -iwad "$wads/$wad.wad" -timedemo "$name" -noblit -nosound
    done)
    frames=$(sed -n 's/.*timed \([0-9]*\) gametics.*/\1/p' "$work/out.txt" | tail -n 1)
    if [[ -z $frames ]]; then
      echo "$0: chocolate-doom played no timedemo $name of $wad:" >&2
      cat "$work/out.txt" >&2
      exit 1
    fi
    seconds=$(least <<<"$times")
    printf "chocolate-doom %s %s: %d frames in %.3f s\n" "$wad" "$name" "$frames" "$seconds"
    peer_frames=$((peer_frames + frames))
    peer_seconds=$(awk -v a="$peer_seconds" -v b="$seconds" 'BEGIN { print a + b }')
  done
done
peer_fps=$(awk -v f="$peer_frames" -v s="$peer_seconds" 'BEGIN { printf "%.0f", f / s }')
printf "chocolate-doom: %d frames in %.3f s, %d frames per second\n" "$peer_frames" \
  "$peer_seconds" "$peer_fps"

for run in $runs; do
  dir=$work/run_$run
  make_light_assets "$build" "$run" "$dir/assets"
  times=$(cd "$dir" && for _ in $(seq "$repeats"); do cpu_seconds "$build/murov" --timedemo "$demo"; done)
  frames=$(sed -n 's/^timedemo: \([0-9]*\) frames.*/\1/p' "$work/out.txt")
  seconds=$(least <<<"$times")
  label=$run
  [[ $run == shipped ]] || label="light mode $run"
  awk -v label="$label" -v f="$frames" -v s="$seconds" -v peer="$peer_fps" 'BEGIN {
    printf "murov, %s: %d frames in %.3f s, %.0f frames per second, %.2f times chocolate-doom\n",
      label, f, s, f / s, f / s / peer
  }'
done
