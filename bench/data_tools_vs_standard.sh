#!/bin/bash
# Side by side on the same data, at each record count given (default 1M):
# the sort against GNU sort of the same records as fixed-width lines (in
# memory, with --memory 32M, and with the default budget), split and merge
# against cp of the file, the conversions both ways against cp + sync -f of
# the same bytes, export and import against cp, and the peak memory of
# export (csv, json, xlsx), import and the conversions (/usr/bin/time -v).
# Every row runs REPEAT times (default 3): the best time and the spread
# (worst - best) are shown.
# ROWS, a pattern (grep -E) of row names, runs only those rows, e.g.
# ROWS='import_csv|cp_csv'.
# usage: bench/data_tools_vs_standard.sh [RECORDS...]   (builds Release in build-bench/)
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build-bench"
repeat=${REPEAT:-3}
[ $# -gt 0 ] || set -- 1000000
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DMODAON_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target moxtool >/dev/null
moxtool="$build_dir/tools/moxtool/moxtool"
work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/modaon-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs the command REPEAT times; sets $best and $spread (seconds) and
# $peak (the largest peak RSS in MiB).
timed() {
  best= worst= peak=0
  for _ in $(seq "$repeat"); do
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
      { tail -3 "$work/stderr.txt" >&2; exit 1; }
    t=$(awk -F': ' '/Elapsed/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$work/time.txt")
    kb=$(awk -F': ' '/Maximum resident/ { print $2 }' "$work/time.txt")
    [ -z "$worst" ] && worst=$t
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')
    worst=$(awk -v a="$worst" -v b="$t" 'BEGIN { print (b > a) ? b : a }')
    peak=$(awk -v a="$peak" -v k="$kb" 'BEGIN { m = k / 1024; printf "%.1f", (m > a) ? m : a }')
  done
  spread=$(awk -v a="$best" -v b="$worst" 'BEGIN { printf "%.2f", b - a }')
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
wanted() { [ -z "${ROWS:-}" ] || grep -qE "$ROWS" <<<"$1"; }
row() {  # name, then the command
  name=$1; shift
  wanted "$name" || return 0
  timed "$@"
  printf '%-28s %7.2fs ±%5ss  %7.1f MiB\n' "$name" "$best" "$spread" "$peak"
  eval "t_$(echo "$name" | tr -c 'a-zA-Z0-9\n' _)=$best"
}

echo "cores: $(nproc); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'); load: $(cut -d' ' -f1-3 /proc/loadavg)"
for records in "$@"; do
  rm -f "$work"/*
  # Records of about 100 bytes (L = 102): two keys with many repeats, a text, a date.
  awk -v n="$records" 'BEGIN {
    srand(7); print "K1,K2,REST,BORN";
    for (i = 0; i < n; i++)
      printf "N%05d,%d,%s%d,19%02d-%02d-%02d\n", int(rand() * 50000), int(rand() * 1000),
             "rest-of-the-record-", i, 50 + int(rand() * 50), 1 + int(rand() * 12), 1 + int(rand() * 28)
  }' > "$work/in.csv"
  "$moxtool" import "$work/in.csv" -o "$work/T.MOX" --fields 'K1:C:10,K2:N:8,REST:C:60,BORN:D' >/dev/null
  # The same records as fixed-width lines, fields as stored (numbers right-aligned).
  awk -F, 'NR > 1 { printf "%-10s%8s%-60s%s\n", $1, $2, $3, $4 }' "$work/in.csv" > "$work/in.txt"
  "$moxtool" convert "$work/T.MOX" "$work/T.DBF" >/dev/null
  echo
  echo "records: $records, file: $(stat -c %s "$work/T.MOX") bytes   (best of $repeat, spread, peak RSS)"
  row sort_in_memory "$moxtool" sort "$work/T.MOX" -k K1,K2 --memory 4G -o "$work/S1.MOX"
  row sort_memory_32M "$moxtool" sort "$work/T.MOX" -k K1,K2 --memory 32M -o "$work/S2.MOX"
  row sort_default_budget "$moxtool" sort "$work/T.MOX" -k K1,K2 -o "$work/S3.MOX"
  row gnu_sort env LC_ALL=C sort -o "$work/sorted.txt" "$work/in.txt"
  cmp -s "$work/S1.MOX" "$work/S2.MOX" && cmp -s "$work/S1.MOX" "$work/S3.MOX" && same_sort=yes || same_sort=no
  row cp_sync sh -c "cp '$work/T.MOX' '$work/C.MOX' && sync -f '$work/C.MOX'"
  row cp_sync_dbf sh -c "cp '$work/T.DBF' '$work/C.DBF' && sync -f '$work/C.DBF'"
  row mox_to_dbf sh -c "rm -f '$work/O.DBF' '$work/O.cpg'; exec '$moxtool' convert '$work/T.MOX' '$work/O.DBF'"
  row dbf_to_mox sh -c "rm -f '$work/O.MOX'; exec '$moxtool' convert '$work/T.DBF' '$work/O.MOX'"
  row split "$moxtool" split "$work/T.MOX" --where "K1 >= N2" -o "$work/P.MOX"
  row merge "$moxtool" merge "$work/S1.MOX" "$work/P.MOX" -o "$work/M.MOX"
  row export_csv "$moxtool" export "$work/T.MOX" -o "$work/out.csv"
  row export_json "$moxtool" export "$work/T.MOX" --format json -o "$work/out.json"
  if [ "$records" -lt 1048576 ]; then
    row export_xlsx "$moxtool" export "$work/T.MOX" --format xlsx -o "$work/out.xlsx"
  fi
  [ -s "$work/out.csv" ] || "$moxtool" export "$work/T.MOX" -o "$work/out.csv" >/dev/null
  row import_csv "$moxtool" import "$work/out.csv" --like "$work/T.MOX" -o "$work/I.MOX"
  row cp_csv cp "$work/out.csv" "$work/copy.csv"
  cmp -s "$work/T.MOX" "$work/I.MOX" && same_import=yes || same_import=no
  echo "sort: in memory / GNU sort $(ratio "$t_sort_in_memory" "$t_gnu_sort"), default budget / GNU sort $(ratio "$t_sort_default_budget" "$t_gnu_sort"), --memory 32M / in memory $(ratio "$t_sort_memory_32M" "$t_sort_in_memory"); same bytes: $same_sort"
  echo "MOX->DBF / cp+sync $(ratio "$t_mox_to_dbf" "$t_cp_sync"), DBF->MOX / cp+sync $(ratio "$t_dbf_to_mox" "$t_cp_sync_dbf")"
  echo "split / cp+sync $(ratio "$t_split" "$t_cp_sync"), export csv / cp of the CSV $(ratio "$t_export_csv" "$t_cp_csv"), import / cp of the CSV $(ratio "$t_import_csv" "$t_cp_csv"); round trip byte-identical: $same_import"
done
