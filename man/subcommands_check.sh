#!/bin/sh
# Each manual page of moxtool (the English and the Korean one, as built)
# describes every subcommand moxtool --help lists.
# usage: subcommands_check.sh MOXTOOL PAGE...
set -e
moxtool=$1
shift
status=0
for page in "$@"; do
  missing=""
  for name in $("$moxtool" --help | awk '/^Subcommands:/ {listed = 1; next} listed && NF {print $1}'); do
    grep -q "^\.BI $name\( \|$\)" "$page" || missing="$missing $name"
  done
  if [ -n "$missing" ]; then
    echo "the manual page $page does not describe:$missing" >&2
    status=1
  fi
done
exit $status
