# Sourced by the scripts that run the Windows build's programs under wine (the build itself
# runs murov-level.exe and murov-texpack.exe to make the levels and the texture pack):
#   wine_find                      sets $wine (wine64 where there is one) and $wineserver;
#                                  returns 1 when wine is not installed
#   wine_session_start PREFIX LOG  keeps the wine prefix in PREFIX (made once, with
#                                  wineboot's output in LOG) and starts one persistent wine
#                                  server with its services; returns 1 when that fails
#   wine_session_stop              ends the server and every wine program of it
wine_find() {
  wine=
  local candidate
  for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" \
                   "$(command -v wine || true)"; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && { wine=$candidate; break; }
  done
  [ -n "$wine" ] || return 1
  wineserver=$(dirname "$wine")/wineserver
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
}

wine_session_start() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  # No .NET or HTML engine installers; sound goes through ALSA, not a sound server.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winepulse.drv=d"
  [ -d "$WINEPREFIX/drive_c" ] || "$wine" wineboot --init >"$2" 2>&1 || return 1
  # One wine server for the whole run, and its services started here with their output
  # going nowhere: started by a build step or a test, they would hold that step's output
  # open, and ninja or ctest would wait on it until the last wine program ended.
  # (A server left by wineboot would refuse to be replaced, so it goes first.)
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  "$wineserver" -p </dev/null >/dev/null 2>&1 || return 1
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_session_stop() {
  "$wineserver" -k 2>/dev/null || true
}
