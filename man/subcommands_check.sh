#!/bin/sh
# The manual page of moxtool describes every subcommand moxtool --help lists.
# usage: subcommands_check.sh MOXTOOL PAGE
set -e
missing=""
for name in $("$1" --help | awk '/^Subcommands:/ {listed = 1; next} listed && NF {print $1}'); do
  grep -q "^\.BI $name\( \|$\)" "$2" || missing="$missing $name"
done
if [ -n "$missing" ]; then
  echo "the manual page $2 does not describe:$missing" >&2
  exit 1
fi
