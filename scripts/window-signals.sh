#!/bin/sh
# Runs inside an X server: a table loaded in the window, SIGTERM and then
# SIGHUP (a closed terminal, a logout) end the program through its normal
# shut-down, as closing the window does: the farewell lines, MOA.CFG saved,
# exit status 0, no temporary file left.
# usage: window-signals.sh PROGRAM TABLE.MOX
set -eu
. "$(dirname "$0")/find-window.sh"
program=$(realpath "$1")
table=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for signal in TERM HUP; do
  dir="$work/$signal"
  mkdir "$dir"
  cp "$table" "$dir/WORK.MOX"
  (cd "$dir" && exec "$program" </dev/null >stdout.txt 2>stderr.txt) &
  pid=$!
  window=$(find_window "$pid")
  [ -n "$window" ] || { no_window window-signals "$pid"; cat "$dir/stderr.txt" >&2; exit 1; }
  # The greeting, then 불러오기 of WORK.MOX: a work file is open.
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  sleep 0.5
  xdotool key --clearmodifiers alt+o Return Return
  sleep 0.5
  kill "-$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  left=$(cd "$dir" && ls -A | grep -v -x -e WORK.MOX -e MOA.CFG -e stdout.txt -e stderr.txt || true)
  if [ "$status" -ne 0 ] || ! grep -q "See you again" "$dir/stdout.txt" ||
    [ ! -s "$dir/MOA.CFG" ] || [ -n "$left" ] || ! cmp -s "$table" "$dir/WORK.MOX"; then
    echo "window-signals: SIG$signal: status $status, files: $(ls -A "$dir" | tr '\n' ' ')" >&2
    cat "$dir/stdout.txt" "$dir/stderr.txt" >&2
    failed=1
  else
    echo "window-signals: SIG$signal ended the program through its shut-down"
  fi
done
exit "$failed"
