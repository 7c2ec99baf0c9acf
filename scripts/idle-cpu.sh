#!/bin/sh
# The CPU the program uses while it waits, as a share of one core over 10 s.
# Run it inside an X server, e.g.
#   xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" scripts/idle-cpu.sh build/src/modaon Return
# KEYS (xdotool key names) are typed first, to reach the screen to measure.
# Fails when the share is above 2 %.
# usage: idle-cpu.sh PROGRAM [KEY...]
set -e
. "$(dirname "$0")/find-window.sh"
program=$(realpath "$1")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$program" </dev/null >/dev/null 2>&1 &
pid=$!
window=$(find_window "$pid")
[ -n "$window" ] || { no_window idle-cpu "$pid"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
for key in "$@"; do
  xdotool key --clearmodifiers "$key"
  sleep 0.3
done
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
kill "$pid"
per_second=$(getconf CLK_TCK)
used=$((after - before))
echo "idle-cpu: $used of $((10 * per_second)) clock ticks in 10 s" \
  "($(awk -v u="$used" -v t="$per_second" 'BEGIN { printf "%.1f", 100 * u / (10 * t) }') % of one core)"
[ $((used * 100)) -le $((2 * 10 * per_second)) ]
