#!/bin/sh
# Side by side on the same data: the sort of a 1,000,000-record data file
# against GNU sort of the same records as text lines; split and merge
# against cp of the file; moxtool's CSV export and import against cp.
# usage: bench/data_tools_vs_standard.sh [RECORDS]   (builds Release in build-bench/)
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build-bench"
records=${1:-1000000}
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DMODAON_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target moxtool >/dev/null
moxtool="$build_dir/tools/moxtool/moxtool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Records of about 100 bytes (L = 102): two keys with many repeats, a text, a date.
awk -v n="$records" 'BEGIN {
  srand(7); print "K1,K2,REST,BORN";
  for (i = 0; i < n; i++)
    printf "N%05d,%d,%s%d,19%02d-%02d-%02d\n", int(rand() * 50000), int(rand() * 1000),
           "rest-of-the-record-", i, int(rand() * 99), 1 + int(rand() * 12), 1 + int(rand() * 28)
}' > "$work/in.csv"
"$moxtool" import "$work/in.csv" -o "$work/T.MOX" --fields 'K1:C:10,K2:N:8,REST:C:60,BORN:D' >/dev/null
# The same records as tab-separated lines, numbers right-aligned as stored.
awk -F, 'NR > 1 { printf "%s\t%8s\t%s\t%s\n", $1, $2, $3, $4 }' "$work/in.csv" > "$work/in.txt"

seconds() {  # runs the command, prints its wall time in seconds
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
ratio() { echo "scale=2; $1 / $2" | bc; }

ours=$(seconds "$moxtool" sort "$work/T.MOX" -k K1,K2 -o "$work/S.MOX")
gnu=$(seconds env LC_ALL=C sort -t "$(printf '\t')" -k1,1 -k2,2 -o "$work/sorted.txt" "$work/in.txt")
cp_time=$(seconds cp "$work/T.MOX" "$work/copy.MOX")
split=$(seconds "$moxtool" split "$work/T.MOX" --where "K1 >= N2" -o "$work/P.MOX")
merge=$(seconds "$moxtool" merge "$work/S.MOX" "$work/P.MOX" -o "$work/M.MOX")
# The merge reads both files and writes them both out: its baseline is the
# copy of both.
cp_both=$(seconds sh -c "cp '$work/S.MOX' '$work/c1' && cp '$work/P.MOX' '$work/c2'")
cp_both_sync=$(seconds sh -c "cp '$work/S.MOX' '$work/c3' && cp '$work/P.MOX' '$work/c4' && sync '$work/c3' '$work/c4'")
export_time=$(seconds "$moxtool" export "$work/T.MOX" -o "$work/out.csv")
import_time=$(seconds "$moxtool" import "$work/out.csv" --like "$work/T.MOX" -o "$work/I.MOX")
cp_csv=$(seconds cp "$work/out.csv" "$work/copy.csv")
# Every output of ours is synced to the disk before it takes its name; cp's
# is not: the same copy followed by a sync of the copy, for comparison.
cp_sync=$(seconds sh -c "cp '$work/T.MOX' '$work/copy2.MOX' && sync '$work/copy2.MOX'")
cmp -s "$work/T.MOX" "$work/I.MOX" && same=yes || same=no

echo "records: $records, file: $(stat -c %s "$work/T.MOX") bytes, cores: $(nproc)"
echo "sort:   ours ${ours}s, GNU sort ${gnu}s, ratio $(ratio "$ours" "$gnu")"
echo "split:  ${split}s, cp ${cp_time}s (with sync ${cp_sync}s), ratio $(ratio "$split" "$cp_time") ($(ratio "$split" "$cp_sync"))"
echo "merge:  ${merge}s (of $(stat -c %s "$work/M.MOX") bytes), cp of both inputs ${cp_both}s (with sync ${cp_both_sync}s), ratio $(ratio "$merge" "$cp_both") ($(ratio "$merge" "$cp_both_sync"))"
echo "export: ${export_time}s, import ${import_time}s, cp of the CSV ${cp_csv}s, ratios $(ratio "$export_time" "$cp_csv") and $(ratio "$import_time" "$cp_csv"); round trip byte-identical: $same"
