#!/usr/bin/env bash
# The Windows checks: cross-builds the game, the level tool and the unit tests with
# mingw-w64, and runs them under wine on a private Xvfb display: every unit test; a headless
# demo run whose state dump and screenshot must equal the Linux build's byte for byte, for
# the start level and for a level named on the command line; and the real-window test of
# the Linux build, run on murov.exe.
# Usage: run_windows_checks.sh LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]
# LINUX_BUILD_DIR holds a finished Linux build (murov, assets/, tests/x_close_window).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
linux_build=$(cd "$1" && pwd)
windows_build=${2:-$source_dir/build-windows}
mkdir -p "$windows_build"
windows_build=$(cd "$windows_build" && pwd)
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine
started=$(date +%s)
fail() { echo "FAIL: $*"; exit 1; }
step() { echo "== windows: $* ($(( $(date +%s) - started )) s)"; }

wine=
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" \
                 "$(command -v wine || true)"; do
  [ -n "$candidate" ] && [ -x "$candidate" ] && { wine=$candidate; break; }
done
[ -n "$wine" ] || fail "wine is not installed"
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

step "cross build"
cmake -S "$source_dir" -B "$windows_build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" >/dev/null
# The wine prefix lives in the build directory: made once, reused by later runs.
export WINEPREFIX="$windows_build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no .NET or HTML engine installers
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Levels are built at build time by murov-level.exe, so wine runs from here on.
[ -d "$WINEPREFIX/drive_c" ] || "$wine" wineboot --init >"$work/wineboot.log" 2>&1 ||
  fail "wineboot: $(cat "$work/wineboot.log")"
cmake --build "$windows_build" -j "$jobs"

# Linked statically: the programs import only DLLs of the system itself.
system_dlls=' (kernel32|user32|gdi32|winmm|msvcrt|advapi32|ntdll)\.dll$'
for exe in murov.exe murov-level.exe tests/murov_tests.exe; do
  [ -f "$windows_build/$exe" ] || fail "$exe was not built"
  if x86_64-w64-mingw32-objdump -p "$windows_build/$exe" | grep -i 'DLL Name' |
      grep -viE "$system_dlls"; then
    fail "$exe needs a DLL that Windows does not ship"
  fi
done

step "shipped levels built by murov-level.exe"
for level in "$linux_build"/assets/*.dat; do
  cmp "$level" "$windows_build/assets/$(basename "$level")" ||
    fail "assets/$(basename "$level") differs between the Linux and the Windows build"
done

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

step "unit tests under wine"
ctest --test-dir "$windows_build" --output-on-failure -j "$jobs"

# One headless run of each build in a directory of its own with its own build's levels.
headless_run() {  # NAME BUILD_DIR COMMAND...
  local dir=$work/$1
  mkdir -p "$dir"
  cp -r "$2/assets" "$dir/"
  shift 2
  cp "$source_dir/tests/windows/compare.demo" "$dir/"
  (cd "$dir" && "$@") >"$dir.log" 2>&1 || fail "$* exited with $?: $(cat "$dir.log")"
}
compare_runs() {  # LEVEL_ARGUMENT
  local args=($1 --headless --playdemo compare.demo --dump-state state.json)
  headless_run "linux$2" "$linux_build" "$linux_build/murov" "${args[@]}"
  headless_run "windows$2" "$windows_build" "$wine" "$windows_build/murov.exe" "${args[@]}"
  for file in state.json screenshot.bmp; do
    [ -s "$work/linux$2/$file" ] || fail "the Linux run wrote no $file"
    cmp "$work/linux$2/$file" "$work/windows$2/$file" ||
      fail "$file of the headless run ($1) differs between Linux and Windows"
  done
}
step "headless demo: Linux and Windows give the same dump and screenshot"
compare_runs "" -start
compare_runs "level2.dat" -level2
grep -q '"level_path": "level2.dat"' "$work/windows-level2/state.json" ||
  fail "the Windows run did not take level2.dat from its command line"

step "real window under wine"
"$wineserver" -k 2>/dev/null || true  # the window test starts its own display
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$windows_build/murov.exe" >"$work/murov-wine"
chmod +x "$work/murov-wine"
bash "$source_dir/tests/window/real_window_test.sh" "$work/murov-wine" \
     "$linux_build/tests/x_close_window" windows

step "done"
echo "windows checks passed in $(( $(date +%s) - started )) s"
