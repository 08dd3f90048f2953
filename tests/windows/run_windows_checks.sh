#!/usr/bin/env bash
# The Windows checks: cross-builds the game, the level tool and the unit tests with
# mingw-w64, and runs them under wine on a private Xvfb display: the programs' PE header
# (the game a GUI program, the tools console ones), icon and version, and the game's help
# and version through a pipe; every unit test (wine's sound output goes into a file, so
# the sound tests hear what the wave output played); headless demo runs whose state dump
# and screenshot must equal the Linux build's byte for byte, for the start level, for a
# level named on the command line and during a scene with its sound; a run with the game's
# sound whose sound log and mixed output must equal the Linux build's; and the real-window
# test of the Linux build, run on murov.exe.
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

source "$source_dir/scripts/wine_session.sh"
wine_find || fail "wine is not installed"

step "libpng, libzip, SDL2 and Dear ImGui for mingw-w64"
# Built once from Debian's source packages and kept in the build directory.
bash "$source_dir/scripts/mingw_libpng.sh" "$windows_build/libpng"
bash "$source_dir/scripts/mingw_libzip.sh" "$windows_build/libzip"
bash "$source_dir/scripts/mingw_editor_libs.sh" "$windows_build/editor-libs"

step "cross build"
cmake -S "$source_dir" -B "$windows_build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
      "-DMUROV_MINGW_PREFIX=$windows_build/libpng;$windows_build/libzip;$windows_build/editor-libs" \
      -DMUROV_WERROR=ON >/dev/null
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
work=$(mktemp -d)
# Wine's sound output goes to a file through ALSA's file plugin, where the sound tests
# look for the samples the wave output played.
cat >"$work/asound.conf" <<EOF
</usr/share/alsa/alsa.conf>
pcm.!default { type file slave.pcm "null" file "$work/audio.raw" format "raw" }
EOF
export ALSA_CONFIG_PATH=$work/asound.conf MUROV_TEST_AUDIO_FILE=Z:$work/audio.raw
xvfb_pid=
cleanup() {
  wine_session_stop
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

# The wine prefix lives in the build directory: made once, reused by later runs.
wine_session_start "$windows_build/wineprefix" "$work/wineboot.log" ||
  fail "wine did not start: $(cat "$work/wineboot.log" 2>/dev/null)"
cmake --build "$windows_build" -j "$jobs"

# Linked statically: the programs import only DLLs of the system itself.
# The editor's SDL2 adds the input-method, COM, device-setup, version and shell libraries.
system_dlls=' (kernel32|user32|gdi32|winmm|msvcrt|advapi32|ntdll|imm32|ole32|oleaut32|setupapi|version|shell32)\.dll$'
for exe in murov.exe murov-level.exe murov-texpack.exe murov-preview.exe murov-edit.exe \
           tests/murov_tests.exe; do
  [ -f "$windows_build/$exe" ] || fail "$exe was not built"
  if x86_64-w64-mingw32-objdump -p "$windows_build/$exe" | grep -i 'DLL Name' |
      grep -viE "$system_dlls"; then
    fail "$exe needs a DLL that Windows does not ship"
  fi
done

step "the programs' files: subsystem, icon, version; their words through a pipe"
# The game and the editor are Windows programs (Explorer opens no console beside them), the
# tools console programs; every one has the game's icon and the version. Started with its
# output in a pipe, each still says its help and version there, as the Linux build says them.
version=$(cat "$linux_build/packaging/version.txt")
for program in murov murov-edit; do
  python3 "$source_dir/tests/windows/pe_check.py" "$version" gui "$windows_build/$program.exe" ||
    fail "$program.exe is not the Windows program it should be"
done
for tool in murov-level murov-texpack murov-preview; do
  python3 "$source_dir/tests/windows/pe_check.py" "$version" console "$windows_build/$tool.exe" ||
    fail "$tool.exe is not the console program it should be"
done
for program in murov murov-edit; do
  for words in --help --version; do
    "$wine" "$windows_build/$program.exe" "$words" 2>&1 | tr -d '\r' | cat >"$work/words.windows"
    "$linux_build/$program" "$words" >"$work/words.linux" 2>&1
    cmp -s "$work/words.windows" "$work/words.linux" ||
      fail "$program.exe $words through a pipe: $(diff "$work/words.linux" "$work/words.windows" | head)"
  done
done

step "shipped levels, texture pack and episode built by murov-level.exe and murov-texpack.exe"
for asset in "$linux_build"/assets/*.dat "$linux_build/assets/textures/texturepack.bin" \
             "$linux_build/episodes/station.zip"; do
  name=${asset#"$linux_build/"}
  cmp "$asset" "$windows_build/$name" || fail "$name differs between the Linux and the Windows build"
done

step "unit tests under wine"
# Now and then a program under wine ends at once with no output at all (seen about once in
# 400 test processes). A test that failed so, and only so, is run once more and must pass
# then; the closing line names it. A test that failed with any output of its own, or ran
# out of time, fails the checks at once.
rerun=()
if ! ctest --test-dir "$windows_build" --output-on-failure -j "$jobs" \
       --output-junit "$work/unit-tests.xml" | tee "$work/unit-tests.log"; then
  failed_list=$windows_build/Testing/Temporary/LastTestsFailed.log
  [ -s "$failed_list" ] && [ -s "$work/unit-tests.xml" ] ||
    fail "the unit tests did not run under wine"
  # Prints the names of the tests that ended with no output; exits 1 naming the others.
  python3 - "$failed_list" "$work/unit-tests.xml" "$work/unit-tests.log" >"$work/silent.txt" <<'EOF_PY' ||
import re, sys, xml.etree.ElementTree as tree
failed_list, junit, log = sys.argv[1:4]
failed = dict(line.rstrip("\n").split(":", 1) for line in open(failed_list) if ":" in line)
timed_out = set(re.findall(r"Test +#(\d+):.*\*\*\*Timeout", open(log, errors="replace").read()))
output = {case.get("name"): (case.findtext("system-out") or "")
          for case in tree.parse(junit).getroot().iter("testcase")}
loud = []
for number, name in failed.items():
    if number in timed_out:
        loud.append(name + " (timed out)")
    elif output.get(name, "x").strip():
        loud.append(name)
    else:
        print(name)
if loud:
    sys.stderr.write("".join("  " + name + "\n" for name in loud))
    sys.exit(1)
EOF_PY
    fail "the unit tests named above failed under wine"
  mapfile -t rerun <"$work/silent.txt"
  echo "== windows: wine ended ${#rerun[@]} test(s) with no output; running them again"
  ctest --test-dir "$windows_build" --output-on-failure --rerun-failed ||
    fail "a test that wine ended with no output failed again"
fi

# One headless run of each build in a directory of its own with its own build's levels.
headless_run() {  # NAME BUILD_DIR COMMAND...
  local dir=$work/$1
  mkdir -p "$dir"
  cp -r "$2/assets" "$2/episodes" "$dir/"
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
# The shipped episode's package, read from memory and mounted in place of assets/.
compare_runs episode scene.demo --episode episodes/station.zip
grep -qF '"sound": {"file": "assets\\sounds\\drone.wav", "loop": 1}' "$work/windows-episode/state.json" ||
  fail "the Windows run of the episode does not play the scene's sound from the episode"

step "headless demo with the game's sound: Linux and Windows log and mix the same"
# The music's decoder builds its tables with the engine's own arithmetic, so the two hosts
# decode the same samples; effects, the scene sound and the mix are whole numbers.
sound_args=(--game --headless --playdemo sound.demo --sound-log sound.log --sound-out sound.wav)
headless_run linux-sound "$linux_build" "$linux_build/murov" "${sound_args[@]}"
headless_run windows-sound "$windows_build" "$wine" "$windows_build/murov.exe" "${sound_args[@]}"
grep -q ' 9 checkpoint.ogg ' "$work/linux-sound/sound.log" && grep -q ' pistol ' "$work/linux-sound/sound.log" &&
  grep -q ' 8 drone.wav ' "$work/linux-sound/sound.log" ||
  fail "the Linux run with the game's sound logged no music, shot or scene sound: $(cat "$work/linux-sound/sound.log")"
cmp "$work/linux-sound/sound.log" "$work/windows-sound/sound.log" ||
  fail "the sound log differs between Linux and Windows: $(diff "$work/linux-sound/sound.log" "$work/windows-sound/sound.log" | head)"
cmp "$work/linux-sound/sound.wav" "$work/windows-sound/sound.wav" ||
  fail "the mixed sound (--sound-out) differs between Linux and Windows"
# The shipped episode with the game's sound on Windows: its music and scene sounds from the
# package in memory, the effects the game's own from assets\, heard as the bare game's.
headless_run windows-episode-sound "$windows_build" "$wine" "$windows_build/murov.exe" \
  --episode episodes/station.zip "${sound_args[@]}"
cmp "$work/linux-sound/sound.log" "$work/windows-episode-sound/sound.log" ||
  fail "the episode's sound log on Windows is not the bare game's: $(diff "$work/linux-sound/sound.log" "$work/windows-episode-sound/sound.log" | head)"
cmp "$work/linux-sound/sound.wav" "$work/windows-episode-sound/sound.wav" ||
  fail "the episode's mixed sound on Windows is not the bare game's"

# The three tools on both systems, from two copies of the same inputs: the same exit code,
# the same standard output and error (Windows ends text lines with CRLF, read here as LF)
# and, compared last, the same files written.
tools_linux=$work/tools-linux tools_windows=$work/tools-windows
mkdir -p "$tools_linux/assets/textures" "$tools_linux/textures" "$tools_linux/levels"
cp "$linux_build"/assets/*.dat "$tools_linux/assets/"
cp "$linux_build/assets/textures/texturepack.bin" "$tools_linux/assets/textures/"
cp -r "$linux_build/assets/sounds" "$linux_build/assets/music" "$tools_linux/assets/"
cp "$linux_build"/assets/*.music "$tools_linux/assets/"
cp "$linux_build/episodes/station.zip" "$source_dir/content/episode.ini" "$tools_linux/"
head -c 5000 "$linux_build/episodes/station.zip" >"$tools_linux/cut.zip"
cp "$source_dir"/content/textures/*.png "$tools_linux/textures/"
cp "$source_dir"/content/levels/*.txt "$tools_linux/levels/"
cp "$source_dir"/tests/edit/level2_from_empty.edit "$source_dir"/tests/windows/editor_*.edit "$tools_linux/"
printf 'spawn 1 1 0\nmap\n' >"$tools_linux/bad.txt"
head -c 100 "$linux_build/assets/map.dat" >"$tools_linux/cut.dat"
head -c 1000 "$linux_build/assets/textures/texturepack.bin" >"$tools_linux/cut.bin"
echo "not an image" >"$tools_linux/text.png"
cp -r "$tools_linux" "$tools_windows"
same_tool_run() {  # NAME TOOL ARGUMENT...
  local name=$1 tool=$2 linux_code=0 windows_code=0
  shift 2
  (cd "$tools_linux" && "$linux_build/$tool" "$@" >"$work/$name.linux.out" 2>"$work/$name.linux.err") ||
    linux_code=$?
  (cd "$tools_windows" && "$wine" "$windows_build/$tool.exe" "$@" \
     >"$work/$name.windows.out" 2>"$work/$name.windows.err") || windows_code=$?
  [ "$linux_code" = "$windows_code" ] ||
    fail "$tool $*: exit code $linux_code on Linux, $windows_code on Windows"
  local stream
  for stream in out err; do
    tr -d '\r' <"$work/$name.windows.$stream" | cmp -s - "$work/$name.linux.$stream" ||
      fail "$tool $*: the std$stream text differs between Linux and Windows:
$(tr -d '\r' <"$work/$name.windows.$stream" | diff "$work/$name.linux.$stream" - | head -n 20)"
  done
}
step "tools: the same results on Linux and Windows"
same_tool_run level-check murov-level check assets/map.dat assets/level2.dat
same_tool_run level-check-cut murov-level check cut.dat
same_tool_run level-dump murov-level dump assets/map.dat
same_tool_run level-build murov-level build levels/level2.txt -o out/level2.dat
same_tool_run level-build-bad murov-level build bad.txt -o out/bad.dat
same_tool_run episode-check murov-level check-episode station.zip
same_tool_run episode-check-cut murov-level check-episode cut.zip
same_tool_run episode-pack murov-level pack-episode assets --manifest episode.ini -o out/station.zip
same_tool_run level-usage murov-level
same_tool_run pack-build murov-texpack build --slot 13=textures/enemy.png --slot 2=textures/key.png \
              -o out/pack.bin
same_tool_run pack-build-bad murov-texpack build --slot 1=text.png --slot 2=missing.png -o out/no.bin
same_tool_run pack-check murov-texpack check assets/textures/texturepack.bin
same_tool_run pack-check-cut murov-texpack check cut.bin
same_tool_run pack-unpack murov-texpack unpack assets/textures/texturepack.bin -o out/slots
same_tool_run pack-usage murov-texpack unpack
same_tool_run preview-png murov-preview assets/map.dat --camera 300,200,100 --light-frame 7 \
              -o out/view.png
same_tool_run preview-bmp murov-preview assets/level2.dat --camera 500,600,40 --overlay \
              --subtitle 'Door\nopen' --fade 3 --textures assets/textures/texturepack.bin -o out/scene.bmp
same_tool_run preview-cut murov-preview cut.dat --camera 100,100,0 -o out/no.png
same_tool_run preview-usage murov-preview assets/map.dat --camera 1,2 -o out/no.jpg
# The level editor's scripts: the second level built from nothing, copy and paste, several
# things moved and changed, a quick fix, undo and redo, both files and two renders; a
# refused paste; a level opened and saved as the other kind; a level of the shipped
# episode exported as a new version, and a level of the assets folder as an episode.
same_tool_run edit-level2 murov-edit --run level2_from_empty.edit
same_tool_run edit-steps murov-edit --run editor_steps.edit
same_tool_run edit-refused murov-edit --run editor_refused.edit
same_tool_run edit-open murov-edit --run editor_refused.edit assets/level2.dat
printf 'check\nsave out/level3.txt\n' >"$tools_linux/resave.edit"
cp "$tools_linux/resave.edit" "$tools_windows/"
same_tool_run edit-resave murov-edit --run resave.edit assets/level3.dat
same_tool_run edit-usage murov-edit --run
same_tool_run edit-episode murov-edit --run editor_episode.edit
diff -r "$tools_linux" "$tools_windows" ||
  fail "the tools wrote different files on Linux and Windows"
# A level dumped on Windows has CRLF lines; it builds back to the same bytes there.
grep -q $'\r$' "$work/level-dump.windows.out" || fail "the Windows dump has no CRLF line ends"
(cd "$work" && "$wine" "$windows_build/murov-level.exe" build level-dump.windows.out -o crlf.dat) ||
  fail "the Windows level tool cannot build its own dump"
cmp "$work/crlf.dat" "$linux_build/assets/map.dat" ||
  fail "the Windows dump built again differs from the level it came from"

step "real window under wine"
"$wineserver" -k 2>/dev/null || true  # the window test starts its own display
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$windows_build/murov.exe" >"$work/murov-wine"
chmod +x "$work/murov-wine"
bash "$source_dir/tests/window/real_window_test.sh" "$work/murov-wine" \
     "$linux_build/tests/x_close_window" win64

step "the level editor's window under wine"
bash "$source_dir/tests/windows/editor_window_wine_test.sh" "$wine" "$windows_build" "$linux_build"

step "done"
closing="windows checks passed in $(( $(date +%s) - started )) s"
if [ ${#rerun[@]} -gt 0 ]; then
  closing+="; run again after wine ended them with no output: $(printf '%s, ' "${rerun[@]}")"
  closing=${closing%, }
fi
echo "$closing"
