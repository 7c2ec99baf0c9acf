#!/bin/sh
# Deleting half of a table's records by condition in the menu (자료 삭제,
# driven by keys through the headless driver, the whole run timed) against
# `moxtool split` of the same condition on the same table, in one run: each
# repeat times the split and then the delete on a fresh copy of the table,
# and the best of each is reported with their ratio.
# usage: bench/delete_by_condition_vs_split.sh [RECORDS [REPEATS]]
#   (builds Release in build-bench/)
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build-bench"
records=${1:-2000000}
repeats=${2:-3}
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DMODAON_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j 6 --target moxtool modaon-drive >/dev/null
moxtool="$build_dir/tools/moxtool/moxtool"
drive="$build_dir/tools/drive/modaon-drive"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"

# Records of about 100 bytes: K2 from 0 to 999, so K2 < 500 holds for half.
awk -v n="$records" 'BEGIN {
  srand(7); print "K1,K2,REST";
  for (i = 0; i < n; i++)
    printf "N%05d,%d,%s%d\n", int(rand() * 50000), int(rand() * 1000), "rest-of-the-record-", i
}' > "$work/in.csv"
"$moxtool" import "$work/in.csv" -o "$work/T.MOX" --fields 'K1:C:10,K2:N:8,REST:C:60' >/dev/null
rm "$work/in.csv"

seconds() {  # runs the command, prints its wall time in seconds
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
least() {  # the smaller of two numbers, the second when the first is empty
  if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc)" = 1 ]; then echo "$2"; else echo "$1"; fi
}

best_split= best_menu=
i=0
while [ "$i" -lt "$repeats" ]; do
  i=$((i + 1))
  cp "$work/T.MOX" "$work/c/T.MOX"
  rm -f "$work/P.MOX"
  split=$(seconds "$moxtool" split "$work/c/T.MOX" --where "K2 < 500" -o "$work/P.MOX")
  # Load T.MOX, 자료 삭제 with K2 < 500 (the second field, the third
  # operator), the done box closed.
  menu=$(seconds "$drive" --cwd "$work/c" --key-text \
    "<Esc> <Alt-O> <Enter> <Enter> <Alt-D> <Down> <Enter> <Down> <Down> <Enter> 500 <Enter> <Enter> <Esc>")
  echo "repeat $i: delete by condition (menu) ${menu}s, moxtool split ${split}s"
  best_split=$(least "$best_split" "$split")
  best_menu=$(least "$best_menu" "$menu")
done
kept=$("$moxtool" info "$work/P.MOX" | awk '/^records:/ { print $2 }')
deleted=$("$moxtool" info "$work/c/T.MOX" | sed -n 's/^records: .*(\([0-9]*\) marked deleted)/\1/p')
echo "records: $records, cores: $(nproc), load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "best of $repeats: delete by condition (menu) ${best_menu}s, moxtool split ${best_split}s," \
  "ratio $(echo "scale=2; $best_menu / $best_split" | bc)"
echo "records split: $kept, records marked deleted: $deleted"
