# Sourced by the scripts that drive the real window under an X server.
# usage: window=$(find_window PID) — the id of the window titled 모다온, or
# nothing when none appeared within 10 s or the program PID ended first.
find_window() {
  for _ in $(seq 1 100); do
    id=$(xwininfo -name '모다온' 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p') || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
}
