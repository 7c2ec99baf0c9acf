#!/bin/sh
# The driver's text output writes a lone final, as 3-beolsik types it, as
# the compatibility jamo, in the --field result and in the trace.
#   field_check.sh DRIVER
set -eu
drive=$1
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
# x and s are the finals ㄱ and ㄴ on the 3-beolsik layout.
for case in 'x:ㄱ' 's:ㄴ'; do
  key=${case%%:*}
  jamo=${case#*:}
  out=$("$drive" --field 4 --layout 3 --key-text "$key <Enter>" --trace "$trace")
  [ "$out" = "$(printf '%s\n13' "$jamo")" ]
  grep -q " $jamo\$" "$trace"
  ! grep -q "$(printf '\357\277\275')" "$trace"
done
