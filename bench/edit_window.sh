#!/usr/bin/env bash
# What the level editor costs in a real window under a private Xvfb, on the shipped second
# level: the CPU share of the editor, its preview server and the X server while idle (no
# input, light animation paused, no scene), and while the camera flies (W held in the 3D
# view), with the frames drawn, the preview round trips and their mean time and the frame
# uploads counted by the editor (MUROV_EDIT_STATS); and the editor's peak memory (VmHWM).
# Builds nothing; a benchmark, not a test.
#   bench/edit_window.sh [BUILD_DIR] [SECONDS]
set -euo pipefail

build=$(realpath "${1:-build}")
seconds=${2:-10}
[[ -x "$build/murov-edit" && -f "$build/assets/level2.dat" ]] || {
  echo "$0: no murov-edit and assets/level2.dat in $build" >&2
  exit 2
}
work=$(mktemp -d)
xvfb_pid=
edit_pid=
cleanup() {
  if [[ -n "$edit_pid" ]]; then kill "$edit_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
share() { awk -v t="$1" -v s="$2" -v hz="$ticks_per_second" 'BEGIN { printf "%.1f%%", 100 * t / hz / s }'; }
stat_value() { awk -v k="$1" '$1 == k { print $2 }' "$work/stats.txt"; }

mkdir -p "$work/assets/textures" "$work/data"
cp "$build"/assets/*.dat "$work/assets/"
cp "$build/assets/textures/texturepack.bin" "$work/assets/textures/"
run_phase() {  # NAME: starts the editor; the caller's steps follow, then stop_phase
  (cd "$work" && MUROV_EDIT_LAYOUT="$work/layout.txt" MUROV_EDIT_STATS="$work/stats.txt" \
     XDG_DATA_HOME="$work/data" exec "$build/murov-edit" assets/level2.dat) >"$work/edit.log" 2>&1 &
  edit_pid=$!
  wid=
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^murov-edit - ' 2>/dev/null | head -n 1) || true
    [[ -n "$wid" && -s "$work/layout.txt" ]] && break
    sleep 0.1
  done
  [[ -n "$wid" ]] || { echo "$0: no editor window: $(cat "$work/edit.log")" >&2; exit 1; }
  xdotool windowfocus --sync "$wid"
  sleep 2
  server=$(pgrep -P "$edit_pid" -f -- '--preview:' | head -n 1)
}
measure() {  # SECONDS: CPU ticks of editor, server and X server over that time
  local e0 s0 x0
  e0=$(cpu_ticks "$edit_pid") s0=$(cpu_ticks "$server") x0=$(cpu_ticks "$xvfb_pid")
  sleep "$1"
  echo "$(( $(cpu_ticks "$edit_pid") - e0 )) $(( $(cpu_ticks "$server") - s0 )) $(( $(cpu_ticks "$xvfb_pid") - x0 ))"
}
stop_phase() {
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$edit_pid/status")
  kill "$edit_pid"
  wait "$edit_pid" 2>/dev/null || true
  edit_pid=
}

run_phase idle
read -r e s x < <(measure "$seconds")
stop_phase
echo "idle ($seconds s): editor $(share "$e" "$seconds"), preview server $(share "$s" "$seconds"), X server $(share "$x" "$seconds"); editor peak memory $((peak / 1024)) MB"

run_phase fly
read -r _ view_x view_y _ < <(grep '^view ' "$work/layout.txt")
xdotool mousemove --window "$wid" $((view_x + 320)) $((view_y + 240)) click 1
sleep 0.5
xdotool keydown Right
read -r e s x < <(measure "$seconds")
xdotool keyup Right
stop_phase
frames=$(stat_value frames) trips=$(stat_value round_trips) us=$(stat_value round_trip_us)
uploads=$(stat_value uploads)
echo "flying ($seconds s, Right held, turning): editor $(share "$e" "$seconds"), preview server $(share "$s" "$seconds"), X server $(share "$x" "$seconds");" \
     "$frames frames drawn, $trips round trips (mean $(awk -v u="$us" -v n="$trips" 'BEGIN { printf "%.2f", u / n / 1000 }') ms), $uploads uploads; editor peak memory $((peak / 1024)) MB"
