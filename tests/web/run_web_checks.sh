#!/usr/bin/env bash
# The browser checks: builds the page with scripts/web.sh (emscripten from Debian) from the
# native build's content, then runs tests/web/web_checks.py in headless Chromium (Debian's
# chromium) against a server on 127.0.0.1 and the native build's runs of the same command
# lines, and prints the speed figures of tests/web/web_bench.py. Where emscripten or
# chromium is not installed and cannot be (not root, or no package archive), it says so in
# one line and stops with success.
# Usage: run_web_checks.sh NATIVE_BUILD_DIR (the page is built into build-web/ of the sources)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
started=$(date +%s)
skip() { echo "web: SKIPPED, the browser checks did not run: $*"; exit 0; }

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in emscripten chromium; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" = 0 ] || skip "${missing[*]} not installed, and installing needs root"
  export DEBIAN_FRONTEND=noninteractive
  { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
    >/dev/null 2>&1 || skip "${missing[*]} could not be installed from Debian's archive"
fi

bash "$source_dir/scripts/web.sh" "$native"
version=$(sed -n 's/^project(murov_engine VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
echo "== web: checks in headless Chromium ($(( $(date +%s) - started )) s)"
python3 -B "$source_dir/tests/web/web_checks.py" "$native" "$source_dir/build-web" \
        "$source_dir/dist/murov-$version-web.zip"
python3 -B "$source_dir/tests/web/web_bench.py" "$native" "$source_dir/build-web"
echo "== web: done ($(( $(date +%s) - started )) s)"
