#!/bin/bash
# The long jobs at scale, on a table of narrow records (38 bytes: K1
# character 10, K2 numeric 8, a date) made directly by make_big_table, at
# each record count given (default ten and a hundred million; a table's
# 32-bit offsets keep it below 4 GiB, so 100,000,000 such records is about
# the most one can hold). For each count: opening the table (moxtool info and
# check, and the program's own 불러오기 through the headless driver), the
# cost of a key in the browse grid (<Down>, <PgDn>, <Ctrl-PgDn> <Ctrl-PgUp>),
# a condition scan (split on K2 < 500), the sort on K1,K2 with the default
# budget beside GNU sort of the same records as fixed-width lines with the
# same memory, deleting half the records by condition in the menu, and pack;
# cp + sync -f of the table as the yardstick of a whole rewrite. Each step
# shows its best time of REPEAT runs (default 2; the delete and pack each
# time on a fresh copy of the table), the time per record (per key for the
# browse keys) and its peak RSS; at the end the figures per record of every
# count side by side. Free disk is checked before each step and each output
# is removed after it. Files are read warm as far as the machine's memory
# lets the table stay in the page cache. Never for CI: at 100M the table is
# 3.8 GB and the run needs about 13 GiB of scratch disk.
# usage: bench/hundred_million.sh [RECORDS...]   (builds Release in build-bench/;
#        BENCH_DIR picks the scratch disk, default TMPDIR or /tmp)
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build-bench"
repeat=${REPEAT:-2}
[ $# -gt 0 ] || set -- 10000000 100000000
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DMODAON_TESTS=OFF \
  -DMODAON_BENCH=ON >/dev/null
cmake --build "$build_dir" -j 6 --target moxtool modaon-drive make_big_table >/dev/null
moxtool="$build_dir/tools/moxtool/moxtool"
drive="$build_dir/tools/drive/modaon-drive"
make_table="$build_dir/bench/make_big_table"
work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/modaon-big.XXXXXX")
sampler=
trap '[ -n "$sampler" ] && kill "$sampler" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/c"  # the program's directory: T.MOX is the only table in it
table="$work/c/T.MOX"

# Stops the run unless the scratch disk has room for BYTES more and 2 GiB.
need() {
  avail=$(df --output=avail -B1 "$work" | tail -1)
  if [ "$avail" -lt $(($1 + (2 << 30))) ]; then
    echo "not enough free disk for the next step: $avail bytes free, $1 needed" >&2
    exit 1
  fi
}

# The work directory's size, sampled twice a second; its largest value in
# $work/disk_peak.
watch_disk() {
  echo 0 >"$work/disk_peak"
  while sleep 0.5; do
    used=$(du -sb "$work" 2>/dev/null | cut -f1)
    [ "${used:-0}" -gt "$(cat "$work/disk_peak")" ] && echo "$used" >"$work/disk_peak"
  done
}

# Runs the command TIMES times; sets $best (wall seconds, to the ms) and
# $peak (the largest peak RSS in MiB).
timed() {
  times=$1; shift
  best= peak=0
  for _ in $(seq "$times"); do
    t0=$(date +%s.%N)
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
      { echo "failed: $*" >&2; tail -3 "$work/stderr.txt" >&2; exit 1; }
    t=$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')
    kb=$(awk -F': ' '/Maximum resident/ { print $2 }' "$work/time.txt")
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')
    peak=$(awk -v a="$peak" -v k="$kb" 'BEGIN { m = k / 1024; printf "%.1f", (m > a) ? m : a }')
  done
}

declare -A per_record peak_of seconds_of
# row NAME TIMES COMMAND...: one step; its time per record in ns.
row() {
  name=$1 times=$2; shift 2
  timed "$times" "$@"
  report "$name"
}
report() {  # NAME: $best and $peak shown and kept
  name=$1
  ns=$(awk -v t="$best" -v n="$records" 'BEGIN { printf "%.1f", t * 1e9 / n }')
  printf '%-22s %8.3fs %9s ns/record %9.1f MiB\n' "$name" "$best" "$ns" "$peak"
  per_record[$name,$records]=$ns peak_of[$name,$records]=$peak seconds_of[$name,$records]=$best
}
# key_row NAME KEYS TEXT TIMES: TEXT repeated TIMES after loading the table
# and opening the browse grid; its cost per key in ms beside the grid alone.
key_row() {
  name=$1 keys=$2
  { printf '%s ' "$open_browse"; for _ in $(seq "$4"); do printf '%s ' "$3"; done; } >"$work/keys.txt"
  timed 3 "$drive" --cwd "$work/c" --keys "$work/keys.txt"
  ms=$(awk -v t="$best" -v b="$browse_alone" -v k="$keys" 'BEGIN { printf "%.4f", (t - b) * 1000 / k }')
  printf '%-22s %8.3fs %9s ms/key    %9.1f MiB\n' "$name" "$best" "$ms" "$peak"
  per_record[$name,$records]=$ms peak_of[$name,$records]=$peak seconds_of[$name,$records]=$best
}

load_keys='<Esc> <Alt-O> <Enter> <Enter>'
open_browse="$load_keys <Alt-B>"
# 자료 삭제 with K2 < 500 (the second field, the third operator), the done box closed.
delete_keys="$load_keys <Alt-D> <Down> <Enter> <Down> <Down> <Enter> 500 <Enter> <Enter> <Esc>"

echo "cores: $(nproc); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'); load: $(cut -d' ' -f1-3 /proc/loadavg); memory: $(free -g | awk '/^Mem:/ { print $2 }') GiB"
echo "commit: $(git -C "$source_dir" log -1 --format='%h %cd' --date=format:'%Y-%m-%d %H:%M' 2>/dev/null)"
for records in "$@"; do
  size=$((records * 38))
  rm -f "$work"/*.MOX "$work"/*.txt "$work"/c/*
  watch_disk &
  sampler=$!
  echo
  echo "records: $records   (best of $repeat, per record, peak RSS; load: $(cut -d' ' -f1-3 /proc/loadavg))"
  need $((size + records * 27))
  row make_table 1 "$make_table" "$table" "$records" "$work/in.txt"
  sync -f "$table"  # the steps after it do not share the disk with its write-back
  echo "table: $(stat -c %s "$table") bytes"
  row info "$repeat" "$moxtool" info "$table"
  row check "$repeat" "$moxtool" check "$table"
  # The program started and left at once, then started with the table
  # loaded (in ms: the loading does not depend on the table's size), then
  # with the browse grid open on it.
  timed 3 "$drive" --cwd "$work/c" --key-text "<Esc>"
  start=$best
  timed 3 "$drive" --cwd "$work/c" --key-text "$load_keys"
  per_record[program_load,$records]=$(awk -v a="$best" 'BEGIN { printf "%.0f", a * 1000 }')
  seconds_of[program_load,$records]=$best
  load_peak=$peak
  timed 3 "$drive" --cwd "$work/c" --key-text "$open_browse"
  browse_alone=$best
  printf '%-22s %8.3fs (started and left %.3fs, browse grid open %.3fs) %9.1f MiB\n' program_load \
    "${seconds_of[program_load,$records]}" "$start" "$browse_alone" "$load_peak"
  key_row browse_down 20000 '<Down>' 20000
  key_row browse_pgdn 20000 '<PgDn>' 20000
  key_row browse_last_first 2000 '<Ctrl-PgDn> <Ctrl-PgUp>' 1000

  need "$size"
  row split_where "$repeat" "$moxtool" split "$table" --where "K2 < 500" -o "$work/P.MOX"
  kept=$("$moxtool" info "$work/P.MOX" | awk '/^records:/ { print $2 }')
  rm -f "$work/P.MOX"
  need "$size"
  row cp_sync "$repeat" sh -c "cp '$table' '$work/C.MOX' && sync -f '$work/C.MOX'"
  rm -f "$work/C.MOX"

  need $((2 * size))
  row sort_default "$repeat" "$moxtool" sort "$table" -k K1,K2 -o "$work/S.MOX"
  "$moxtool" check "$work/S.MOX" >/dev/null || { echo "the sorted table is not sound" >&2; exit 1; }
  rm -f "$work/S.MOX"
  need $((2 * records * 27))
  row gnu_sort_1G "$repeat" env LC_ALL=C sort -S 1G -T "$work" -o "$work/sorted.txt" "$work/in.txt"
  rm -f "$work/sorted.txt" "$work/in.txt"

  # Deleting and packing change the table: each repeat starts on a copy of it.
  need $((2 * size))
  cp "$table" "$work/T0.MOX"
  delete_best= delete_peak= pack_best= pack_peak=
  for _ in $(seq "$repeat"); do
    rm -f "$work"/c/*
    cp "$work/T0.MOX" "$table"
    sync -f "$table"
    timed 1 "$drive" --cwd "$work/c" --key-text "$delete_keys"
    [ -z "$delete_best" ] || awk -v a="$best" -v b="$delete_best" 'BEGIN { exit !(a < b) }' &&
      delete_best=$best delete_peak=$peak
    deleted=$("$moxtool" info "$table" | sed -n 's/^records: .*(\([0-9]*\) marked deleted)/\1/p')
    timed 1 "$moxtool" pack "$table"
    [ -z "$pack_best" ] || awk -v a="$best" -v b="$pack_best" 'BEGIN { exit !(a < b) }' &&
      pack_best=$best pack_peak=$peak
    left=$("$moxtool" info "$table" | awk '/^records:/ { print $2 }')
  done
  best=$delete_best peak=$delete_peak report menu_delete_where
  best=$pack_best peak=$pack_peak report pack
  rm -f "$work"/c/* "$work/T0.MOX"

  kill "$sampler"
  wait "$sampler" 2>/dev/null || true
  sampler=
  echo "split kept $kept; the menu deleted $deleted, pack left $left"
  if [ "$kept" != "$deleted" ] || [ "$left" != $((records - deleted)) ]; then
    echo "the delete by condition or pack lost count of the records" >&2
    exit 1
  fi
  echo "sort / GNU sort $(awk -v a="${seconds_of[sort_default,$records]}" -v b="${seconds_of[gnu_sort_1G,$records]}" 'BEGIN { printf "%.2f", a / b }')," \
    "split / cp+sync $(awk -v a="${seconds_of[split_where,$records]}" -v b="${seconds_of[cp_sync,$records]}" 'BEGIN { printf "%.2f", a / b }')," \
    "pack / cp+sync $(awk -v a="${seconds_of[pack,$records]}" -v b="${seconds_of[cp_sync,$records]}" 'BEGIN { printf "%.2f", a / b }')," \
    "delete by condition / split $(awk -v a="${seconds_of[menu_delete_where,$records]}" -v b="${seconds_of[split_where,$records]}" 'BEGIN { printf "%.2f", a / b }')"
  echo "peak disk of the run: $(awk -v b="$(cat "$work/disk_peak")" 'BEGIN { printf "%.1f GiB", b / 2^30 }')"
done

if [ $# -gt 1 ]; then
  first=$1 last=${!#}
  echo
  echo "per record in ns (ms per key for browse, ms of the start with the table loaded for program_load) at each count, and last / first"
  printf '%-22s' step
  for records in "$@"; do printf ' %14s' "$records"; done
  printf ' %10s\n' ratio
  for name in make_table info check program_load browse_down browse_pgdn browse_last_first \
    split_where cp_sync sort_default gnu_sort_1G menu_delete_where pack; do
    printf '%-22s' "$name"
    for records in "$@"; do printf ' %14s' "${per_record[$name,$records]}"; done
    awk -v a="${per_record[$name,$last]}" -v b="${per_record[$name,$first]}" \
      'BEGIN { printf " %10.2f\n", (b > 0) ? a / b : 0 }'
  done
  echo "(flat is 1.00; a sort of n log n records per record goes up by log($last)/log($first) = $(awk -v a="$last" -v b="$first" 'BEGIN { printf "%.2f", log(a) / log(b) }'))"
fi
