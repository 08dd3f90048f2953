#!/usr/bin/env bash
# The Windows checks: cross-builds the game, the level tool and the unit tests with
# mingw-w64, and runs them under wine on a private Xvfb display: every unit test (wine's
# sound output goes into a file, so the sound tests hear what PlaySoundA played); headless
# demo runs whose state dump and screenshot must equal the Linux build's byte for byte, for
# the start level, for a level named on the command line and during a scene with its sound;
# and the real-window test of the Linux build, run on murov.exe.
# Usage: run_windows_checks.sh LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]
# LINUX_BUILD_DIR holds a finished Linux build (murov, assets/ with the texture pack,
# tests/x_close_window).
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
# Without libpng for mingw-w64 the Windows build has no PNG tools; it ships the Linux
# build's texture pack as it is.
cmake -S "$source_dir" -B "$windows_build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
      -DMUROV_PREBUILT_TEXTURE_PACK="$linux_build/assets/textures/texturepack.bin" >/dev/null
# The wine prefix lives in the build directory: made once, reused by later runs.
export WINEPREFIX="$windows_build/wineprefix"
export WINEDEBUG=-all
# No .NET or HTML engine installers; sound goes through ALSA, not a sound server.
export WINEDLLOVERRIDES="mscoree,mshtml=;winepulse.drv=d"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
work=$(mktemp -d)
# Wine's sound output goes to a file through ALSA's file plugin, where the sound tests
# look for the samples PlaySoundA played.
cat >"$work/asound.conf" <<EOF
</usr/share/alsa/alsa.conf>
pcm.!default { type file slave.pcm "null" file "$work/audio.raw" format "raw" }
EOF
export ALSA_CONFIG_PATH=$work/asound.conf MUROV_TEST_AUDIO_FILE=Z:$work/audio.raw
xvfb_pid=
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Levels are built at build time by murov-level.exe, so wine runs from here on, on a
# private display for the window tests.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

[ -d "$WINEPREFIX/drive_c" ] || "$wine" wineboot --init >"$work/wineboot.log" 2>&1 ||
  fail "wineboot: $(cat "$work/wineboot.log")"
# One wine server for the whole run, and its services started here with their output going
# nowhere: started by a build step or a test, they would hold that step's output open, and
# ninja or ctest would wait on it until the last wine program ended.
# (A server left by wineboot would refuse to be replaced, so it goes first.)
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
"$wineserver" -p </dev/null >/dev/null 2>&1 || fail "the persistent wine server did not start"
"$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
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

step "unit tests under wine"
# Now and then a program under wine ends at once with no output of its own (seen about once
# in 400 test processes), so a test that fails is run once more and must pass then; what
# failed the first time stays in the log above.
if ! ctest --test-dir "$windows_build" --output-on-failure -j "$jobs"; then
  echo "== windows: running the failed tests again"
  ctest --test-dir "$windows_build" --output-on-failure --rerun-failed ||
    fail "unit tests failed twice under wine"
fi

# One headless run of each build in a directory of its own with its own build's levels.
headless_run() {  # NAME BUILD_DIR COMMAND...
  local dir=$work/$1
  mkdir -p "$dir"
  cp -r "$2/assets" "$dir/"
  shift 2
  cp "$source_dir"/tests/windows/*.demo "$dir/"
  (cd "$dir" && "$@") >"$dir.log" 2>&1 || fail "$* exited with $?: $(cat "$dir.log")"
}
# The dump names the sound that plays by its host path, "assets\\sounds\\x.wav" in the
# Windows JSON and "assets/sounds/x.wav" in the Linux one; that one line is compared with
# the Windows separators read as '/', every other byte as it stands.
compare_runs() {  # NAME DEMO LEVEL_ARGUMENT...
  local name=$1 demo=$2
  shift 2
  local args=("$@" --headless --playdemo "$demo" --dump-state state.json)
  headless_run "linux-$name" "$linux_build" "$linux_build/murov" "${args[@]}"
  headless_run "windows-$name" "$windows_build" "$wine" "$windows_build/murov.exe" "${args[@]}"
  local linux=$work/linux-$name windows=$work/windows-$name
  [ -s "$linux/state.json" ] && [ -s "$linux/screenshot.bmp" ] || fail "the Linux run ($name) wrote no dump or screenshot"
  sed '/^    "sound": {"file": /s|\\\\|/|g' "$windows/state.json" >"$windows/state-slashes.json"
  cmp "$linux/state.json" "$windows/state-slashes.json" ||
    fail "state.json of the headless run ($name) differs between Linux and Windows"
  cmp "$linux/screenshot.bmp" "$windows/screenshot.bmp" ||
    fail "screenshot.bmp of the headless run ($name) differs between Linux and Windows"
}
step "headless demo: Linux and Windows give the same dump and screenshot"
compare_runs start compare.demo
compare_runs level2 compare.demo level2.dat
grep -q '"level_path": "level2.dat"' "$work/windows-level2/state.json" ||
  fail "the Windows run did not take level2.dat from its command line"
compare_runs scene scene.demo
grep -qF '"sound": {"file": "assets\\sounds\\drone.wav", "loop": 1}' "$work/windows-scene/state.json" ||
  fail "the Windows dump does not name the scene's sound by its Windows path"

step "real window under wine"
"$wineserver" -k 2>/dev/null || true  # the window test starts its own display
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$windows_build/murov.exe" >"$work/murov-wine"
chmod +x "$work/murov-wine"
bash "$source_dir/tests/window/real_window_test.sh" "$work/murov-wine" \
     "$linux_build/tests/x_close_window" win64

step "done"
echo "windows checks passed in $(( $(date +%s) - started )) s"
