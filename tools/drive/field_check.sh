#!/bin/sh
# The driver's text output writes a lone final, as 3-beolsik types it, as
# conjoining jamo (the initial and medial fillers U+115F U+1160, then the
# final), which read back to the same code, in the --field result and in the
# trace: never U+FFFD.
#   field_check.sh DRIVER
set -eu
drive=$1
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
# x and s are the finals ㄱ (U+11A8) and ㄴ (U+11AB) on the 3-beolsik layout.
for case in 'x:\250' 's:\253'; do
  key=${case%%:*}
  jamo=$(printf "\341\205\237\341\205\240\341\206${case#*:}")
  out=$("$drive" --field 4 --layout 3 --key-text "$key <Enter>" --trace "$trace")
  [ "$out" = "$(printf '%s\n13' "$jamo")" ]
  grep -q " $jamo\$" "$trace"
  ! grep -q "$(printf '\357\277\275')" "$trace"
done
