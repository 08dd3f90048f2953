# Shared steps of the real-window tests, sourced by them: a private Xvfb display (and a
# window manager where a test needs one), the game started in a folder of its own, its
# window found and focused, keys held through XTEST, the window closed the way a window
# manager closes it, and everything stopped on exit.
# The sourcing script sets $murov (the game) and $closer (x_close_window), and for the
# still room and the pixel checks $level_tool (murov-level) and $pixels (x_window_pixels).

fail() {
  echo "FAIL: $*"
  exit 1
}

for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# The environment decides nothing: SDL picks its drivers as on a plain desktop.
unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION MUROV_PRESENT

work=$(mktemp -d)
# The game's data and settings directories (its saves, its settings file) are the test's
# own, whatever the user's hold; start_game gives each game folder its own.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
xvfb_pid=
wm_pid=
game_pid=
helper_pid=
cleanup() {
  [ -n "$helper_pid" ] && kill "$helper_pid" 2>/dev/null
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# start_display [resetting] [XVFB_OPTION...]: a 1600x1200 screen ($screen_size when set)
# on a display number Xvfb picks itself.
# -noreset keeps the server up between games (it would otherwise reset when the last client
# leaves and refuse the next game for a moment); "resetting" leaves it out, as a bare X
# server without other clients behaves.
start_display() {
  local keep=-noreset
  if [ "${1:-}" = resetting ]; then
    keep=
    shift
  fi
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1600x1200}x24" -nolisten tcp $keep "$@" 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
}

# start_window_manager: openbox, which carries windows to fullscreen and back.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is not installed"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
    sleep 0.05
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

# start_game DIR [ARGS...]: the game in DIR with ARGS; sets game_pid and wid (its window,
# mapped and focused). MUROV_PRESENT in the caller's environment picks the path; a game
# that names MUROV_PRESENT in its log fails the test unless $path_refusal_expected is set.
# The game's data and settings directories are DIR/data and DIR/config, whatever the
# user's are, so each game folder starts from the built-in settings.
start_game() {
  local dir=$1
  shift
  (cd "$dir" && XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" SDL_AUDIODRIVER=dummy \
     exec "$murov" "$@") \
    >"$work/game.log" 2>&1 &
  game_pid=$!
  wid=
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^MUROV ENGINE 3D - Retro Raycaster \[' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$wid" ]; then
    local how="still running after 10 s"
    if ! kill -0 "$game_pid" 2>/dev/null; then
      local code=0
      wait "$game_pid" || code=$?
      how="ended with code $code"
    fi
    game_pid=
    fail "no game window appeared (the game $how, MUROV_PRESENT=${MUROV_PRESENT:-}): $(cat "$work/game.log")"
  fi
  # A forced path the game cannot take is named in its log; the test would check another.
  [ -z "${path_refusal_expected:-}" ] && grep -q MUROV_PRESENT "$work/game.log" && fail "the game did not take the path asked for: $(cat "$work/game.log")"
  xdotool windowfocus --sync "$wid"
  sleep 0.3
}

# stop_display: the X server ended, for a test that goes on with another.
stop_display() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}

# client_size: the game window's client area as WIDTHxHEIGHT.
client_size() {
  xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# window_place: the client area's top-left corner on the screen as X,Y.
window_place() {
  xwininfo -id "$wid" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x "," y }'
}

# wait_client_size WxH: polls until the client area has that size (a window manager
# answers a resize or fullscreen request a little later); fails after two seconds.
wait_client_size() {
  for _ in $(seq 40); do
    [ "$(client_size)" = "$1" ] && { sleep 0.2; return; }
    sleep 0.05
  done
  fail "client area is $(client_size), not $1"
}

# hold KEYS: keys down for longer than a frame (the game polls once per frame).
hold() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

# take_screenshot DIR: F12, then waits for DIR/screenshot.bmp to be written anew.
take_screenshot() {
  rm -f "$1/screenshot.bmp"
  hold F12
  for _ in $(seq 50); do [ -s "$1/screenshot.bmp" ] && break; sleep 0.1; done
  [ -s "$1/screenshot.bmp" ] || fail "F12 wrote no screenshot.bmp"
  sleep 0.2  # the frame of the screenshot reaches the window right after it
}

# cover_and_uncover: lays another window over part of the game's and takes it away again,
# so the game must draw the uncovered part anew although its picture did not change.
cover_and_uncover() {
  xmessage -geometry 500x400+300+200 -bg red "over the game" >/dev/null 2>&1 &
  helper_pid=$!
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^xmessage$' >/dev/null 2>&1 && break
    sleep 0.05
  done
  sleep 0.2
  kill "$helper_pid"
  wait "$helper_pid" 2>/dev/null
  helper_pid=
  sleep 0.2
}

# still_room DIR: the still room (still_room.txt beside this file) as DIR/assets/map.dat,
# and a headless run's screenshot of it as DIR/screenshot.bmp. Every frame of the room is
# the same, so this is the frame buffer of any frame of any run of it.
still_room() {
  mkdir -p "$1/assets"
  "$level_tool" build "$(dirname "${BASH_SOURCE[0]}")/still_room.txt" -o "$1/assets/map.dat" \
    >/dev/null || fail "the still room does not build"
  printf '20: -\nF12\n' >"$1/shot.demo"
  (cd "$1" && "$murov" --headless --playdemo shot.demo >/dev/null 2>&1) || fail "the headless run failed"
  [ -s "$1/screenshot.bmp" ] || fail "the headless run wrote no screenshot"
}

# expect_picture SHOT SCALE X Y: the window shows SHOT enlarged SCALE times with its corner
# at (X, Y), black around it; $label names the case in the failure. One more look after a
# moment, in case the first came while a frame was on its way.
expect_picture() {
  "$pixels" "$wid" "$1" "$2" "$3" "$4" >"$work/pixels.txt" && return
  sleep 0.3
  "$pixels" "$wid" "$1" "$2" "$3" "$4" "$work/window.ppm" >"$work/pixels.txt" ||
    fail "$label: $(cat "$work/pixels.txt") (window saved as $work/window.ppm)"
}

# close_game: WM_DELETE_WINDOW, as a window manager sends it; the game must end with 0.
close_game() {
  "$closer" "$wid" || fail "could not send WM_DELETE_WINDOW"
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not exit after the window was closed"
  local code=0
  wait "$game_pid" || code=$?
  game_pid=
  [ "$code" = 0 ] || fail "exit code $code after closing the window: $(cat "$work/game.log")"
}
