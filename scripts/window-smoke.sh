#!/bin/sh
# Runs inside an X server: starts the program, waits for its window, takes a
# screenshot of the screen, then ends the program with keys as a user would.
# usage: window-smoke.sh PROGRAM SHOT.png [ARGUMENT...]
set -e
. "$(dirname "$0")/find-window.sh"
program=$(realpath "$1")
shot=$(realpath -m "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$program" "$@" </dev/null >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!

window=$(find_window "$pid")
if [ -z "$window" ]; then
  no_window window-smoke "$pid"
  cat "$work/stderr.txt" >&2
  exit 1
fi
sleep 1
import -window root "$shot"
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
echo "window-smoke: window $window, $geometry, screenshot $shot"

# Any key ends the greeting, Alt-X leaves the program.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers Return
sleep 0.5
kill -0 "$pid" 2>/dev/null && xdotool key --clearmodifiers alt+x
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "window-smoke: the program did not end on its keys" >&2
  kill "$pid"
  exit 1
fi
wait "$pid" || { echo "window-smoke: the program failed" >&2; cat "$work/stderr.txt" >&2; exit 1; }
echo "window-smoke: the program ended normally"
