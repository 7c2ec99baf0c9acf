#!/bin/sh
# Loading and converting a 1,000,000-record dBASE table (about 100 bytes a
# record, CP949 Hangul in two of its fields) to .MOX with the real program,
# side by side with cp of the same file.
#
#   dbase_convert_vs_cp.sh DRIVER [RECORDS]
#
# DRIVER is a Release modaon-drive. The run of the program includes its
# start-up and shut-down; that alone is timed too. The conversion syncs its
# output before renaming it into place, so cp is also timed followed by a
# sync of its copy. Each figure is the best of three runs.
set -eu

driver=$(realpath "$1")
records=${2:-1000000}
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

python3 - "$work/BIG.DBF" "$records" <<'PY'
import struct, sys
path, n = sys.argv[1], int(sys.argv[2])
fields = [(b'NAME', 'C', 20), (b'CITY', 'C', 16), (b'NOTE', 'C', 30), (b'AGE', 'N', 3),
          (b'SCORE', 'N', 10), (b'BORN', 'D', 8), (b'OK', 'L', 1), (b'CODE', 'C', 11)]
header_length = 32 + 32 * len(fields) + 1
stride = 1 + sum(f[2] for f in fields)
head = bytearray(header_length)
head[0] = 3
struct.pack_into('<IHH', head, 4, n, header_length, stride)
for i, (name, kind, width) in enumerate(fields):
    d = 32 + 32 * i
    head[d:d + len(name)] = name
    head[d + 11] = ord(kind)
    head[d + 16] = width
head[header_length - 1] = 0x0D
names = [s.encode('cp949') for s in ('홍길동', '김영희', '이순신', '박서준', '최지우')]
cities = [s.encode('cp949') for s in ('서울', '부산', '대구', 'Incheon', '광주')]
def pad(b, w):
    return b + b' ' * (w - len(b))
with open(path, 'wb') as out:
    out.write(head)
    chunk = []
    for r in range(n):
        rec = (b'*' if r % 7 == 0 else b' ') + pad(names[r % 5], 20) + pad(cities[r % 5], 16) + \
              pad(b'note %d' % r, 30) + b'%3d' % (r % 100) + b'%10d' % r + \
              b'19%02d%02d%02d' % (r % 100, r % 12 + 1, r % 28 + 1) + (b'T' if r % 2 else b'F') + \
              pad(b'C%d' % r, 11)
        chunk.append(rec)
        if len(chunk) == 10000:
            out.write(b''.join(chunk))
            chunk = []
    out.write(b''.join(chunk))
    out.write(b'\x1a')
PY

best() {
  best_time=
  for _ in 1 2 3; do
    "$@" >/dev/null 2>&1 || true
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best_time" ] || [ "$(echo "$t < $best_time" | bc -l)" = 1 ]; then best_time=$t; fi
  done
  echo "$best_time"
}

cp_plain() { rm -f "$work/COPY.DBF"; cp "$work/BIG.DBF" "$work/COPY.DBF"; }
cp_synced() { rm -f "$work/COPY.DBF"; cp "$work/BIG.DBF" "$work/COPY.DBF"; sync "$work/COPY.DBF"; }
startup() { (cd "$work" && "$driver" --key-text '<Esc>'); }
# The about screen closed, dBASE load (drive, file), 자료 변환, 예 to the
# question about the dates outside 1950-2049 (the table has years from 1900
# on), empty title and password.
convert() {
  rm -f "$work/BIG.MOX"
  (cd "$work" && "$driver" --key-text '<Esc> <Ctrl-O> <Enter> <Enter> <Ctrl-H> <Enter> <Enter> <Enter>')
  [ -s "$work/BIG.MOX" ]
}

size=$(stat -c %s "$work/BIG.DBF")
t_cp=$(best cp_plain)
t_cp_sync=$(best cp_synced)
t_start=$(best startup)
t_convert=$(best convert)
mox=$(stat -c %s "$work/BIG.MOX")
echo "cores: $(nproc); records: $records; BIG.DBF $size bytes -> BIG.MOX $mox bytes"
printf 'cp:                    %.3f s\n' "$t_cp"
printf 'cp + sync of the copy: %.3f s\n' "$t_cp_sync"
printf 'program start-up only: %.3f s\n' "$t_start"
printf 'load + convert (whole run): %.3f s  = %.2f x cp, %.2f x cp + sync\n' "$t_convert" \
  "$(echo "$t_convert / $t_cp" | bc -l)" "$(echo "$t_convert / $t_cp_sync" | bc -l)"
