#!/bin/sh
# The driver runs a child program directly on its own standard streams, with
# no terminal and no terminal emulator anywhere: 도스로 runs $COMSPEC itself.
#   child_check.sh DRIVER
set -eu
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\necho "ran with $# arguments" > shell-ran\n' >"$work/fake-shell"
chmod +x "$work/fake-shell"
cd "$work"
COMSPEC="$work/fake-shell" PATH=/nonexistent TERMINAL='' \
  "$drive" --key-text '<Esc> <Alt-G>' --trace trace.txt </dev/null >out.txt
grep -qx "run $work/fake-shell" trace.txt
[ "$(cat shell-ran)" = "ran with 0 arguments" ]
grep -q "Type Exit Return To MODAON" out.txt
