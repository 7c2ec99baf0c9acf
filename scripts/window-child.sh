#!/bin/sh
# Runs inside an X server, under a window manager (openbox): the window as
# the desktop meets it.
#  1. Alt-X held down as the window appears is not taken as a keystroke:
#     the program does not quit when it is let go.
#  2. The title names the loaded file.
#  3. While a child program runs (a document viewer that takes its time),
#     the window is repainted after it was minimised and shown again, and
#     keys typed into it meanwhile are dropped.
#  4. Alt-F4 (the window manager closes the window) and SIGTERM inside the
#     entry form, after a stored record was changed: the change reaches the
#     file.
# usage: window-child.sh PROGRAM FIXTURE.MOX SHOT.png
set -e
. "$(dirname "$0")/find-window.sh"
program=$(realpath "$1")
fixture=$(realpath "$2")
shot=$(realpath -m "$3")
work=$(mktemp -d)
pid=""
wm=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window-child: $*" >&2
  cat "$work/stderr.txt" >&2 2>/dev/null || true
  exit 1
}
command -v openbox >/dev/null || fail "openbox is not installed"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
mkdir "$work/bin" "$work/c"
cp "$fixture" "$work/c/PLAIN.MOX"
# A viewer that takes four seconds and notes that it ran.
cat >"$work/bin/modaon-hwp" <<'VIEWER'
#!/bin/sh
sleep 4
echo "$1" > viewer-ran
VIEWER
chmod 755 "$work/bin/modaon-hwp"
cd "$work/c"

key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

xdotool keydown alt+x
PATH="$work/bin:$PATH" "$program" </dev/null >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
window=$(find_window "$pid")
[ -n "$window" ] || { xdotool keyup alt+x; no_window window-child "$pid"; fail "the window did not open"; }
sleep 1.5
xdotool keyup alt+x
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Alt-X held down before the window took the focus quit the program"
echo "window-child: a held Alt-X was not taken"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
key Return
# Load the table, export it as a document, then open it with Alt-H.
key alt+o
key Return
key Return
title=$(xdotool getwindowname "$window")
[ "$title" = "모다온 - PLAIN.MOX" ] || fail "the title is \"$title\""
echo "window-child: title \"$title\""
key alt+p
key e
key Return
key 2 0
key Return
key r
sleep 1
[ -f PLAIN.hwp ] || fail "the export wrote no document"
key alt+h
sleep 1
xdotool windowminimize --sync "$window"
sleep 0.5
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowmap --sync "$window"
sleep 0.7
import -window root "$shot"
# The main screen's work area (colour 9) in the middle of the window, not black.
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
set -- $geometry
mean=$(convert "$shot" -crop "$(($3 / 4))x$(($4 / 4))+$(($1 + $3 * 3 / 8))+$(($2 + $4 * 3 / 8))" +repage \
  -format '%[fx:mean]' info:)
echo "window-child: mean brightness $mean in the middle of the window while the viewer runs"
awk -v m="$mean" 'BEGIN { exit !(m > 0.1) }' || fail "the window stayed black while the viewer ran"
# Typed while the viewer runs: dropped, not run afterwards.
xdotool key --window "$window" alt+x
for _ in $(seq 1 100); do
  [ -f viewer-ran ] && break
  sleep 0.1
done
[ -f viewer-ran ] || fail "the viewer did not run"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Alt-X typed while the viewer ran quit the program afterwards"
echo "window-child: keys typed while the viewer ran were dropped"

# The entry form: the last record's name gets a 9, the cursor goes to the
# next field, and the window is closed.
key alt+a
key Prior
key End
key 9
key Down
xdotool key --clearmodifiers alt+F4
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end when its window was closed"
wait "$pid" || fail "the program failed"
pid=""
grep -q Lee9 PLAIN.MOX || fail "the change typed before the window was closed is lost"
echo "window-child: closing the window inside the entry form kept the changed record"

# Again, ended by SIGTERM this time.
"$program" </dev/null >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
window=$(find_window "$pid")
[ -n "$window" ] || { no_window window-child "$pid"; fail "the window did not open"; }
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
key Return
key alt+o
key Return
key Return
key alt+a
key Prior
key End
key 8
key Down
kill -TERM "$pid"
wait "$pid" || fail "the program failed on SIGTERM"
pid=""
grep -q Lee98 PLAIN.MOX || fail "the change typed before SIGTERM is lost"
echo "window-child: SIGTERM inside the entry form kept the changed record"
