#!/usr/bin/env bash
# The packages, made by scripts/package.sh from the test command's builds (lintian runs
# there, warnings failing too) and then used as a player would, without installing anything
# on this machine: the Debian package unpacked with dpkg-deb -x into a scratch root, the
# Linux archive unpacked, the Windows archive unpacked and its murov.exe run under wine,
# and the Windows installer run under wine in a wine prefix of its own, silently, then its
# uninstaller. Each game is started headless from another directory, with HOME and the
# user's data directories in scratch space, and plays the Windows checks' demos: its state
# dumps and screenshots must equal those of the build tree's game. The packages must hold
# exactly the files listed here, each dated at the time of the sources (the last commit's,
# unless SOURCE_DATE_EPOCH says otherwise), the Windows zip the same bytes in any time
# zone; the Debian package's programs may need no library that its Depends leaves out,
# are built hardened, and only the game and the editor need SDL2 or X11; its copyright
# file is machine-readable and covers exactly its files, its AppStream entries validate,
# and every program says its version; the Linux archive carries the same programs.
# Usage: run_package_checks.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
linux_build=$(cd "$1" && pwd)
windows_build=$(cd "$2" && pwd)
started=$(date +%s)
fail() { echo "FAIL: $*"; exit 1; }
step() { echo "== packages: $* ($(( $(date +%s) - started )) s)"; }

step "scripts/package.sh"
# The time every file of the packages carries: the one the caller gives, else the last
# commit's, as package.sh takes it. The packages are made in UTC here; the Windows zip is
# made again in Tokyo's time below.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
SOURCE_DATE_EPOCH=$epoch TZ=UTC bash "$source_dir/scripts/package.sh" "$linux_build" "$windows_build"
version=$("$linux_build/murov" --version)
version=${version#murov }
deb=$source_dir/dist/murov_${version}_amd64.deb
linux_name=murov-$version-linux-x86_64
windows_name=murov-$version-win64
setup=$source_dir/dist/murov-$version-setup.exe
for file in "$deb" "$source_dir/dist/$linux_name.tar.gz" "$source_dir/dist/$windows_name.zip" \
            "$setup"; do
  [ -s "$file" ] || fail "package.sh made no ${file#"$source_dir/"}"
done

work=$(mktemp -d)
source "$source_dir/scripts/wine_session.sh"
cleanup() {
  [ -n "${wine:-}" ] && wine_session_stop
  rm -rf "$work"
}
trap cleanup EXIT

# --- What each package holds ------------------------------------------------------------
# The shipped content, in the data directory of each package: the assets folder the bare
# game reads, and the same episode as a package in episodes/.
assets=(
  assets/level2.dat
  assets/level3.dat
  assets/level4.dat
  assets/level5.dat
  assets/map.dat
  assets/level2.music
  assets/level3.music
  assets/level4.music
  assets/level5.music
  assets/map.music
  assets/music/armoury.ogg
  assets/music/catacombs.ogg
  assets/music/checkpoint.ogg
  assets/music/laboratory.ogg
  assets/music/surface.ogg
  assets/sounds/barrel.wav
  assets/sounds/chime.wav
  assets/sounds/door_close.wav
  assets/sounds/door_open.wav
  assets/sounds/drone.wav
  assets/sounds/empty.wav
  assets/sounds/ending.wav
  assets/sounds/enemy_alert.wav
  assets/sounds/enemy_attack.wav
  assets/sounds/enemy_death.wav
  assets/sounds/enemy_pain.wav
  assets/sounds/hum.wav
  assets/sounds/knife.wav
  assets/sounds/machine.wav
  assets/sounds/pickup_ammo.wav
  assets/sounds/pickup_health.wav
  assets/sounds/pickup_key.wav
  assets/sounds/pistol.wav
  assets/sounds/player_death.wav
  assets/sounds/player_pain.wav
  assets/sounds/portal.wav
  assets/sounds/shotgun.wav
  assets/sounds/switch.wav
  assets/sounds/teleport.wav
  assets/sounds/use_nothing.wav
  assets/sounds/wind.wav
  assets/textures/texturepack.bin
  episodes/station.zip
)
deb_files=(
  usr/bin/murov-edit
  usr/bin/murov-level
  usr/bin/murov-preview
  usr/bin/murov-texpack
  usr/games/murov
  usr/share/applications/murov-edit.desktop
  usr/share/applications/murov.desktop
  usr/share/doc/murov/README.md.gz
  usr/share/doc/murov/changelog.gz
  usr/share/doc/murov/copyright
  "${assets[@]/#/usr/share/games/murov/}"
  usr/share/icons/hicolor/32x32/apps/murov.png
  usr/share/icons/hicolor/48x48/apps/murov.png
  usr/share/icons/hicolor/64x64/apps/murov.png
  usr/share/icons/hicolor/128x128/apps/murov.png
  usr/share/icons/hicolor/256x256/apps/murov.png
  usr/share/lintian/overrides/murov
  usr/share/man/man1/murov-edit.1.gz
  usr/share/man/man1/murov-level.1.gz
  usr/share/man/man1/murov-preview.1.gz
  usr/share/man/man1/murov-texpack.1.gz
  usr/share/man/man6/murov.6.gz
  usr/share/metainfo/org.example.murov-edit.metainfo.xml
  usr/share/metainfo/org.example.murov.metainfo.xml
)
deb_programs=(usr/bin/murov-edit usr/bin/murov-level usr/bin/murov-preview usr/bin/murov-texpack
              usr/games/murov)
archive_text=(FREEDOOM-CREDITS.txt FREEDOOM-LICENSE.txt LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt
              portable.txt)
linux_programs=(murov murov-edit murov-level murov-preview murov-texpack)
windows_programs=(murov-edit.exe murov-level.exe murov-preview.exe murov-texpack.exe murov.exe)
no_programs=()  # files of Windows, where every file is alike
linux_files=("${assets[@]}" "${archive_text[@]}" "${linux_programs[@]}")
windows_files=("${assets[@]}" "${archive_text[@]}" "${windows_programs[@]}" fonts/DejaVuSans.ttf)

# Compares a package's listing of regular files ("MODE PATH" lines) with the list given:
# every file listed, no other, programs 0755 and every other file 0644.
same_files() {  # WHAT LISTING_FILE PROGRAMS_VAR FILES...
  local what=$1 listing=$2 programs_var=$3 file
  shift 3
  local -n programs=$programs_var
  : >"$work/expected"
  for file in "$@"; do
    if printf '%s\n' "${programs[@]}" | grep -qxF -- "$file"; then
      echo "-rwxr-xr-x $file"
    else
      echo "-rw-r--r-- $file"
    fi
  done | sort -k2 >"$work/expected"
  sort -k2 "$listing" | diff "$work/expected" - >"$work/files.diff" ||
    fail "$what does not hold the files it should (< missing or other mode, > not expected):
$(cat "$work/files.diff")"
}

step "the Debian package's files and fields"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $6 }' >"$work/deb.list"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print }' | grep . &&
  fail "files of the Debian package are not root's"
same_files "the Debian package" "$work/deb.list" deb_programs "${deb_files[@]}"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = murov ] && [ "$(field Version)" = "$version" ] &&
  [ "$(field Architecture)" = amd64 ] && [ "$(field Section)" = games ] ||
  fail "the Debian package's control fields are wrong: $(dpkg-deb -f "$deb")"
# apt, asked to install it as a simulation (which installs nothing), finds every dependency.
# --reinstall makes it plan the install whatever this machine has: without it, a murov of
# the same version installed here would be "already the newest version" and planned not at
# all, and an older or newer one is replaced by the package all the same.
apt-get -s -q install --reinstall "$deb" >"$work/apt.log" 2>&1 &&
  grep -q '^Inst murov ' "$work/apt.log" ||
  fail "apt could not install the Debian package: $(cat "$work/apt.log")"
root=$work/root
dpkg-deb -x "$deb" "$root"
for asset in "${assets[@]}"; do
  cmp "$linux_build/$asset" "$root/usr/share/games/murov/$asset" ||
    fail "the Debian package's $asset is not the build's"
done
# Every library a program needs comes from a package that Depends names.
depends=" $(field Depends | sed 's/([^)]*)//g; s/[,|]/ /g') "
for program in "${deb_programs[@]}"; do
  for library in $(objdump -p "$root/$program" | awk '$1 == "NEEDED" { print $2 }'); do
    # The amd64 library, where the dynamic linker takes it from (either side of /usr).
    owner=$({ dpkg -S "/lib/x86_64-linux-gnu/$library" "/usr/lib/x86_64-linux-gnu/$library" \
                2>/dev/null || true; } | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || fail "no Debian package holds $library, which $program needs"
    [[ "$depends" == *" $owner "* ]] ||
      fail "$program needs $library of $owner, which Depends leaves out: $depends"
  done
done
zcat "$root/usr/share/man/man6/murov.6.gz" | grep -q "\"murov $version\"" ||
  fail "the manual page does not carry version $version"
grep -qx 'Exec=murov' "$root/usr/share/applications/murov.desktop" &&
  grep -qx 'Icon=murov' "$root/usr/share/applications/murov.desktop" ||
  fail "the desktop entry does not start murov with its icon"
grep -q '^Exec=murov-edit' "$root/usr/share/applications/murov-edit.desktop" ||
  fail "the editor's menu entry does not start murov-edit"

step "the Debian package as a maintainer reviews it"
# Its changelog: an entry for every released version, this version's first.
zcat "$root/usr/share/doc/murov/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's first entry is not of $version"
[ "$(dpkg-parsechangelog -l "$work/changelog" --all -S Version | sort -u | wc -l)" = \
  "$(grep -c '^murov (' "$work/changelog")" ] || fail "the changelog has a version twice"
# The manual pages carry the release's date, that of its changelog entry.
date=$(date -u -d "$(dpkg-parsechangelog -l "$work/changelog" -S Date)" +%F)
for page in "$root"/usr/share/man/man*/*.gz; do
  zcat "$page" | head -n 1 | grep -qF "\"$date\" \"murov $version\"" ||
    fail "${page##*/} is not dated $date: $(zcat "$page" | head -n 1)"
done
# The copyright file is machine-readable and covers exactly the package's files.
(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort) >"$work/deb-files.list"
python3 "$source_dir/tests/package/check_copyright.py" "$root/usr/share/doc/murov/copyright" \
  "$work/deb-files.list" || fail "the copyright file does not hold"
# The software centres' entries.
for entry in "$root"/usr/share/metainfo/*.xml; do
  appstreamcli validate --no-net --pedantic "$entry" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli refuses ${entry##*/}: $(cat "$work/appstream.log")"
done
# Built with Debian's hardening: position-independent, relocations read-only and bound at
# start, the stack protector and fortified functions; and only the game and the editor
# have a window, so only they need SDL2 or X11.
for program in "${deb_programs[@]}"; do
  dynamic=$(readelf -d "$root/$program")
  grep -q 'BIND_NOW' <<<"$dynamic" && grep -q 'Flags:.* PIE' <<<"$dynamic" ||
    fail "$program is not bound at start and position-independent: $dynamic"
  readelf -lW "$root/$program" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
  symbols=$(nm -D "$root/$program")
  grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$program is built without the stack protector"
  grep -q '_chk@' <<<"$symbols" || fail "$program calls no fortified function"
  windowed=$(objdump -p "$root/$program" | awk '$1 == "NEEDED" && $2 ~ /^lib(SDL2|X|xcb)/ { print $2 }')
  case "$program" in
    usr/games/murov | usr/bin/murov-edit) [ -n "$windowed" ] || fail "$program links no SDL2" ;;
    *) [ -z "$windowed" ] || fail "$program needs $windowed, though it opens no window" ;;
  esac
done
# Every program says its version, as the game does.
for program in "${deb_programs[@]}"; do
  [ "$("$root/$program" --version)" = "${program##*/} $version" ] ||
    fail "$program --version does not say ${program##*/} $version"
done

step "the archives' files"
mkdir -p "$work/linux" "$work/windows"
tar -xzf "$source_dir/dist/$linux_name.tar.gz" -C "$work/linux"
(cd "$work/windows" && unzip -q "$source_dir/dist/$windows_name.zip")
for side in linux windows; do
  name=${side}_name
  [ "$(ls "$work/$side")" = "${!name}" ] || fail "the $side archive does not unpack into ${!name}/"
  (cd "$work/$side/${!name}" && find . -type f -printf '%M %P\n') >"$work/$side.list"
done
same_files "the Linux archive" "$work/linux.list" linux_programs "${linux_files[@]}"
same_files "the Windows archive" "$work/windows.list" windows_programs "${windows_files[@]}"
linux_dir=$work/linux/$linux_name
windows_dir=$work/windows/$windows_name

step "the archives' README.txt"
# The player's README, not the developers': Windows line ends in the zip, Unix ones in the
# tarball; the tarball's names every package its programs need.
for text in "$windows_dir"/*.txt; do
  grep -qv $'\r$' "$text" && fail "${text##*/} of the Windows archive has lines without CRLF"
done
grep -q $'\r' "$linux_dir/README.txt" && fail "the Linux archive's README.txt has CRLF lines"
for readme in "$linux_dir/README.txt" "$windows_dir/README.txt"; do
  grep -q 'scripts/play.sh\|docs/' "$readme" && fail "$readme is the developers' README"
  grep -qi '^Controls' "$readme" && grep -q '^Licence' "$readme" ||
    fail "$readme says nothing of the controls or the licence"
done
for package in $(field Depends | sed 's/([^)]*)//g; s/[,|]/ /g'); do
  grep -q "apt install.* $package\( \|$\)" "$linux_dir/README.txt" ||
    fail "the Linux archive's README.txt does not name $package"
done

step "the packages' file times"
# Every entry, directories too, dated at the one time: the Debian package's and the Linux
# archive's to the second, the Windows archive's in the zip format's time of even seconds
# (zip rounds an odd second up), written as UTC: the same zip in every time zone.
dpkg-deb --fsys-tarfile "$deb" >"$work/deb-files.tar"
python3 - "$epoch" "$work/deb-files.tar" "$source_dir/dist/$linux_name.tar.gz" \
    "$source_dir/dist/$windows_name.zip" >"$work/times.txt" <<'EOF_PY' ||
import calendar, sys, tarfile, zipfile
epoch = int(sys.argv[1])
for what, path in zip(["the Debian package", "the Linux archive"], sys.argv[2:4]):
    with tarfile.open(path) as archive:
        for entry in archive:
            if entry.mtime != epoch:
                print(f"{what}: {entry.name} at @{entry.mtime}")
with zipfile.ZipFile(sys.argv[4]) as archive:
    for entry in archive.infolist():
        at = calendar.timegm(entry.date_time + (0, 0, 0))
        if not 0 <= at - epoch <= 1:
            print(f"the Windows archive: {entry.filename} at @{at}")
EOF_PY
  fail "the packages' file times could not be read: $(cat "$work/times.txt")"
[ -s "$work/times.txt" ] &&
  fail "the packages' files do not all carry the time @$epoch:
$(head -n 20 "$work/times.txt")"
TZ=Asia/Tokyo bash "$source_dir/scripts/package.sh" --windows-zip "$work/tokyo.zip" "$linux_build" \
  "$windows_build" >"$work/tokyo.log" 2>&1 || fail "the zip in Tokyo's time: $(cat "$work/tokyo.log")"
cmp "$work/tokyo.zip" "$source_dir/dist/$windows_name.zip" ||
  fail "the Windows zip made in Tokyo's time zone differs from the one made in UTC"
# The Linux archive's programs are the Debian package's, so they need no other library.
for program in "${deb_programs[@]}"; do
  cmp "$root/$program" "$linux_dir/${program##*/}" ||
    fail "the Linux archive's ${program##*/} is not the Debian package's"
done

# --- The games, started from elsewhere ---------------------------------------------------
# A headless run of a game in a directory of its own, with HOME and the user's data and
# settings directories in scratch space: the demos of the Windows checks, a dump and the
# demo's F12 screenshot.
demos=(compare scene)
try_play() {  # NAME COMMAND...: runs it in $work/NAME, its output in $work/NAME.log
  local dir=$work/$1
  shift
  mkdir -p "$dir/home" "$dir/data" "$dir/config"
  cp "$source_dir"/tests/windows/*.demo "$dir/"
  (cd "$dir" && HOME=$dir/home XDG_DATA_HOME=$dir/data XDG_CONFIG_HOME=$dir/config "$@" \
     >"$dir.log" 2>&1)
}
play() {  # NAME COMMAND...
  try_play "$@" || fail "${*:2} exited with $?: $(cat "$work/$1.log")"
}
run_demos() {  # NAME GAME...
  local name=$1 demo
  shift
  for demo in "${demos[@]}"; do
    play "$name-$demo" "$@" --headless --playdemo "$demo.demo" --dump-state state.json
  done
}
# An installed game keeps its screenshots in the user's data directory, an unpacked one (and
# the build tree's) in the current directory.
same_runs() {  # NAME SCREENSHOT_DIR: its dumps and screenshots are the build tree's
  local demo
  for demo in "${demos[@]}"; do
    local ref=$work/build-tree-$demo run=$work/$1-$demo
    local shot=$run/$2/screenshot.bmp
    [ -s "$run/state.json" ] && [ -s "$shot" ] ||
      fail "$1 wrote no dump, or no screenshot in $2, for $demo.demo: $(cat "$run.log")"
    [ "$2" = . ] || [ ! -e "$run/screenshot.bmp" ] ||
      fail "$1 wrote its screenshot into the current directory"
    sed '/^    "sound": {"file": /s|\\\\|/|g' "$run/state.json" | cmp - "$ref/state.json" ||
      fail "$1's state dump of $demo.demo is not the build tree's"
    cmp "$shot" "$ref/screenshot.bmp" || fail "$1's screenshot of $demo.demo is not the build tree's"
  done
}

step "the build tree's game"
for demo in "${demos[@]}"; do
  mkdir -p "$work/build-tree-$demo"
  cp -r "$linux_build/assets" "$work/build-tree-$demo/"
done
run_demos build-tree "$linux_build/murov"
grep -q '"sound": {"file": "assets/sounds/' "$work/build-tree-scene/state.json" ||
  fail "the scene demo plays no sound, so the sound's path goes unchecked"

step "the Debian package's game"
run_demos deb "$root/usr/games/murov"
same_runs deb data/murov
# The preview tool of the package finds the game installed beside it.
play deb-preview "$root/usr/bin/murov-preview" "$root/usr/share/games/murov/assets/map.dat" \
     --camera 300,200,100 -o view.png
(cd "$work" && "$linux_build/murov-preview" "$linux_build/assets/map.dat" --camera 300,200,100 \
   -o build-tree-view.png)
cmp "$work/deb-preview/view.png" "$work/build-tree-view.png" ||
  fail "the Debian package's murov-preview draws another frame than the build tree's"

# The shipped episode installed under episodes/, played by its name from elsewhere: the
# same run as the build tree's game on the build's episode package.
play build-tree-episode "$linux_build/murov" --episode "$linux_build/episodes/station.zip" \
     --headless --playdemo scene.demo --dump-state state.json
play deb-episode "$root/usr/games/murov" --episode station --headless --playdemo scene.demo \
     --dump-state state.json
cmp "$work/deb-episode/state.json" "$work/build-tree-episode/state.json" ||
  fail "the Debian package's game does not play its installed episode as the build tree's does"
# With the game's sound on, the installed episode sounds as the build tree's bare game: its
# music and scene sounds from the package, the effects the installed game's own.
sound_args=(--game --headless --playdemo sound.demo --sound-log sound.log --sound-out sound.wav)
mkdir -p "$work/build-tree-sound"
cp -r "$linux_build/assets" "$work/build-tree-sound/"
play build-tree-sound "$linux_build/murov" "${sound_args[@]}"
play deb-episode-sound "$root/usr/games/murov" --episode station "${sound_args[@]}"
grep -q ' pistol ' "$work/build-tree-sound/sound.log" ||
  fail "the build tree's game logged no shot: $(cat "$work/build-tree-sound/sound.log")"
for file in sound.log sound.wav; do
  cmp "$work/deb-episode-sound/$file" "$work/build-tree-sound/$file" ||
    fail "the Debian package's game does not sound its installed episode as the bare game ($file)"
done

step "the Linux archive's game"
run_demos linux "$linux_dir/murov"
same_runs linux .

step "the Windows archive's game under wine"
wine_find || fail "wine is not installed"
wine_session_start "$windows_build/wineprefix" "$work/wineboot.log" ||
  fail "wine did not start: $(cat "$work/wineboot.log" 2>/dev/null)"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
for program in "${windows_programs[@]}"; do
  [ "$("$wine" "$windows_dir/$program" --version | tr -d '\r')" = "${program%.exe} $version" ] ||
    fail "$program --version does not say ${program%.exe} $version"
done
# Wine now and then ends a program at once with no output at all (see docs/windows.md):
# only such a run is tried once more.
for demo in "${demos[@]}"; do
  dir=$work/windows-$demo
  args=("$wine" "$windows_dir/murov.exe" --headless --playdemo "$demo.demo" --dump-state state.json)
  if ! try_play "windows-$demo" "${args[@]}"; then
    [ -s "$dir.log" ] || [ -e "$dir/state.json" ] || [ -e "$dir/screenshot.bmp" ] &&
      fail "murov.exe failed on $demo.demo: $(cat "$dir.log")"
    echo "== packages: wine ended murov.exe with no output on $demo.demo; running it again"
    play "windows-$demo" "${args[@]}"
  fi
done
same_runs windows .
try_play windows-episode "$wine" "$windows_dir/murov.exe" --episode station --headless \
         --playdemo scene.demo --dump-state state.json ||
  try_play windows-episode "$wine" "$windows_dir/murov.exe" --episode station --headless \
           --playdemo scene.demo --dump-state state.json ||
  fail "murov.exe --episode station failed: $(cat "$work/windows-episode.log")"
sed '/^    "sound": {"file": /s|\\\\|/|g' "$work/windows-episode/state.json" |
  cmp - "$work/build-tree-episode/state.json" ||
  fail "the Windows archive's game does not play its episode as the build tree's does"

step "the Windows installer under wine"
# A wine prefix of its own, as a Windows machine the game was never on. Silent install into
# a folder of the test's choosing, the game from there, then the silent uninstall.
wine_session_stop
wine_session_start "$work/setup-prefix" "$work/setup-wineboot.log" ||
  fail "wine did not start a fresh prefix: $(cat "$work/setup-wineboot.log" 2>/dev/null)"
# (/D= takes the rest of the command line as it stands, so a folder without a space: wine
# would quote one.)
"$wine" "$setup" /S '/D=C:\Games\MUROV' >"$work/setup.log" 2>&1 ||
  fail "the installer failed: $(cat "$work/setup.log")"
installed=$work/setup-prefix/drive_c/Games/MUROV
appdata=$(find "$work/setup-prefix/drive_c/users" -maxdepth 3 -path '*/AppData/Roaming' | head -n 1)
[ -n "$appdata" ] || fail "the wine prefix has no AppData\\Roaming"
# Every file of the zip but portable.txt, and installed.txt and the uninstaller.
(cd "$installed" && find . -type f -printf '%M %P\n') >"$work/installed.list"
installed_files=("${windows_files[@]/portable.txt/installed.txt}" uninstall.exe)
installed_programs=("${windows_programs[@]}" uninstall.exe)
sed -i 's/^[^ ]* /-rw-r--r-- /' "$work/installed.list"  # wine's modes say nothing
same_files "the installed game" "$work/installed.list" no_programs "${installed_files[@]}"
menu="$work/setup-prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/MUROV ENGINE 3D"
[ -f "$menu/MUROV ENGINE 3D.lnk" ] || fail "the start menu has no entry for the game"
if printf '%s\n' "${windows_programs[@]}" | grep -qx murov-edit.exe; then
  [ -f "$menu/MUROV ENGINE 3D level editor.lnk" ] || fail "the start menu has no entry for the editor"
fi
"$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\murov' /v DisplayVersion \
  2>/dev/null | tr -d '\r' | grep -q "REG_SZ *$version$" ||
  fail "the list of installed programs does not hold murov $version"
# Played from the install folder's game, wherever it is started: the build tree's dumps and
# screenshots, the screenshots in %APPDATA%\murov.
rm -rf "$appdata/murov"
for demo in "${demos[@]}"; do
  play "installed-$demo" "$wine" "$installed/murov.exe" --headless --playdemo "$demo.demo" \
       --dump-state state.json
  mkdir -p "$work/installed-$demo/appdata"
  mv "$appdata/murov/screenshot.bmp" "$work/installed-$demo/appdata/" ||
    fail "the installed game wrote no screenshot into %APPDATA%\\murov"
done
same_runs installed appdata
# The uninstaller takes away every installed file, its folders, the menu and the entry in
# the list, and leaves the player's %APPDATA%\murov. It goes on in the background after
# it returns (it runs from a copy of itself), so it is waited for.
echo "a save of the player's" >"$appdata/murov/keep.sav"
"$wine" "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
  fail "the uninstaller failed: $(cat "$work/uninstall.log")"
for _ in $(seq 150); do [ -e "$installed" ] || break; sleep 0.2; done
[ -e "$installed" ] && fail "the uninstaller left: $(cd "$installed" && find . | head -n 20)"
[ -e "$menu" ] && fail "the uninstaller left the start menu's folder"
"$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\murov' >/dev/null 2>&1 &&
  fail "the uninstaller left the entry in the list of installed programs"
[ -f "$appdata/murov/keep.sav" ] || fail "the uninstaller took the player's %APPDATA%\\murov"

step "done"
echo "package checks passed in $(( $(date +%s) - started )) s"
