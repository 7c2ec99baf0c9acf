# Sourced by the scripts that drive the real window under an X server.
# usage: window=$(find_window PID) — the id of the window titled 모다온, or
# nothing when none appeared within 30 s or the program PID ended first.
find_window() {
  for _ in $(seq 1 300); do
    id=$(xwininfo -name '모다온' 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p') || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
}

# usage: no_window NAME PID — after find_window found nothing, tells on
# standard error, after NAME, whether the program PID (a child of the calling
# shell, so not from within $(...)) ended, and how, or still runs, and with
# which top-level windows on the screen; ends a running one.
no_window() {
  if kill -0 "$2" 2>/dev/null; then
    echo "$1: no window titled 모다온 appeared within 30 s; the program still runs; on the screen:" >&2
    xwininfo -root -children 2>&1 | sed -n 's/^ *\(0x[0-9a-f]* .*\)/  \1/p' >&2
    kill "$2" 2>/dev/null || true
  else
    status=0
    wait "$2" || status=$?
    echo "$1: the program ended with status $status before a window titled 모다온 appeared" >&2
  fi
}
