# Shared steps of the level editor's window tests, sourced after tests/window/xvfb_session.sh
# (which gives $work, fail and the display): the editor started in $work with its layout
# file, its window found and focused, the layout read back, and the window closed the way
# a window manager closes it. The sourcing script sets $closer (x_close_window).

# Where the editor writes its layout, as the editor names it (a wine test gives Z:...).
editor_layout_name=${editor_layout_name:-$work/layout.txt}

# start_editor COMMAND...: runs the editor's command in $work; sets game_pid (stopped by
# the session's cleanup) and wid, the window, mapped and focused.
start_editor() {
  rm -f "$work/layout.txt"
  (cd "$work" && MUROV_EDIT_LAYOUT="$editor_layout_name" XDG_DATA_HOME="$work/data" exec "$@") \
    >"$work/edit.log" 2>&1 &
  game_pid=$!
  wid=
  for _ in $(seq 300); do
    wid=$(xdotool search --onlyvisible --name '^murov-edit - ' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && layout_line view | grep -q . && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no editor window appeared: $(cat "$work/edit.log")"
  xdotool windowfocus --sync "$wid"
  sleep 0.5
}

# close_editor: WM_DELETE_WINDOW; the editor must end with exit code 0.
close_editor() {
  "$closer" "$wid" || fail "could not send WM_DELETE_WINDOW"
  for _ in $(seq 150); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "the editor did not exit after its window was closed"
  local code=0
  wait "$game_pid" || code=$?
  game_pid=
  [ "$code" = 0 ] || fail "exit code $code after closing the window: $(cat "$work/edit.log")"
}

# layout_line NAME: the layout's line of that name (CRLF read as LF); spot_at NAME: the
# centre of the control of that name as X Y.
layout_line() { { tr -d '\r' <"$work/layout.txt"; } 2>/dev/null | grep "^$1 " | head -n 1; }
spot_at() { layout_line "$1" | awk '{ print $(NF-1), $NF }'; }
