#!/usr/bin/env bash
# CPU cost of the game in a real window: starts the game under a private Xvfb on the shipped
# level (BUILD_DIR/assets/map.dat, the game runs from BUILD_DIR) and reports the CPU time of
# the game process (all its threads) and of the X server as a share of one core, with the
# FPS figure the game measured (fps_value of the state dump), for two phases after the
# level's opening scene is skipped with Tab: standing still, and turning with Right held.
# Each phase is a run of its own, ended by SIGTERM, which the game takes as the window
# being closed. Builds nothing; a benchmark, not a test.
#   bench/window_cpu.sh [BUILD_DIR] [SECONDS]
# MUROV_PRESENT (surface, texture or xrender) forces a presentation path; unset, the game picks.
# MUROV_GAME_ARGS gives the game more words: MUROV_GAME_ARGS=--game measures it with its
# effects and music (through SDL's dummy sound driver, which takes the samples in real time).
set -euo pipefail

build=$(realpath "${1:-build}")
seconds=${2:-10}
[[ -x "$build/murov" && -f "$build/assets/map.dat" ]] || {
  echo "$0: no murov and assets/map.dat in $build" >&2
  exit 2
}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "$0: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# Passed on as set: MUROV_PRESENT, and SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION
# for comparisons with SDL's own renderers.

ticks_per_second=$(getconf CLK_TCK)
# User plus system time of a process and all its threads, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
share() { awk -v t="$1" -v s="$seconds" -v hz="$ticks_per_second" 'BEGIN { printf "%.1f%%", 100 * t / hz / s }'; }
dump_value() { sed -n "s/^ *\"$1\": \\(-\\?[0-9]*\\).*/\\1/p" "$2" | head -n 1; }

run_phase() {
  local phase=$1
  # shellcheck disable=SC2086  # MUROV_GAME_ARGS is words for the game, e.g. --game
  (cd "$build" && exec ./murov ${MUROV_GAME_ARGS:-} --dump-state "$work/$phase.json" >"$work/$phase.log" 2>&1) &
  game_pid=$!
  local wid=
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^MUROV ENGINE 3D' 2>/dev/null | head -n 1) || true
    [[ -n "$wid" ]] && break
    sleep 0.1
  done
  [[ -n "$wid" ]] || { echo "$0: no game window: $(cat "$work/$phase.log")" >&2; exit 1; }
  xdotool windowfocus --sync "$wid"
  xdotool keydown Tab; sleep 0.15; xdotool keyup Tab
  sleep 1.5  # start-up and the first FPS second are not measured
  [[ "$phase" = turning ]] && xdotool keydown Right
  local game0 x0 game1 x1
  game0=$(cpu_ticks "$game_pid")
  x0=$(cpu_ticks "$xvfb_pid")
  sleep "$seconds"
  game1=$(cpu_ticks "$game_pid")
  x1=$(cpu_ticks "$xvfb_pid")
  [[ "$phase" = turning ]] && xdotool keyup Right
  local threads
  threads=$(ls "/proc/$game_pid/task" | wc -l)
  kill -TERM "$game_pid"
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "$0: the game did not end on SIGTERM" >&2
    kill -KILL "$game_pid"
  fi
  wait "$game_pid" || true
  game_pid=
  local fps angle
  fps=$(dump_value fps_value "$work/$phase.json")
  angle=$(dump_value angle "$work/$phase.json")
  printf '%-9s game %6s  X server %6s  fps %s  threads %s  player angle %s\n' "$phase" \
    "$(share $((game1 - game0)))" "$(share $((x1 - x0)))" "${fps:-?}" "$threads" "${angle:-?}"
  if [[ "$phase" = standing ]]; then standing_angle=$angle; fi
  if [[ "$phase" = turning && "$angle" = "$standing_angle" ]]; then
    echo "          (the player did not turn: the picture stood still in this phase too)"
  fi
}
standing_angle=

echo "window_cpu: $build, ${seconds} s per phase, MUROV_PRESENT=${MUROV_PRESENT:-(unset)}"
run_phase standing
run_phase turning
