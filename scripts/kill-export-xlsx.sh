#!/bin/sh
# Kills `moxtool export --format xlsx` at every system call of a run (or at
# the named ones), and at random moments, and checks that the output's name
# afterwards holds exactly the older file of that name or a whole workbook
# of the table's cells: never a partial workbook.
#
#   kill-export-xlsx.sh MOXTOOL [RANDOM_TRIALS] [SYSCALL...]
#
# A workbook records the moment it was made, so a new one is recognised by
# its sound zip and its sheet, not by its bytes. Needs python3 (to make the
# table and read the workbooks) and strace for the kills at system calls.
# Prints the figures; exits 1 when any run left anything else.
set -eu

. "$(dirname "$0")/kill-sweep.sh"
moxtool=$(realpath "$1")
kill_options 0 "" "$@"

# A table of 300 records, with Hangul texts, numbers and dates.
python3 - "$work/T.MOX" <<'PY'
import struct, sys
fields = [("이름", 1, 12), ("나이", 2, 4), ("생일", 4, 8)]
length = sum(w + 4 for _, _, w in fields)
out = b"MOA Data File V1.5\x1a" + "시험".encode("johab").ljust(30, b"\0") + b"\0" * 32
out += struct.pack("<HhhI", length, len(fields), 0, 300) + b"\0" * 20
offset = 0
for name, ftype, width in fields:
    d = struct.pack("<H", offset) + b"\0" * 20 + struct.pack("<h", ftype)
    d += struct.pack("<10h", *[27] * 10) * 2
    d += name.encode("johab").ljust(13, b"\0") + b"\0" * 7 + struct.pack("<h", width) + b"\0" * 6
    out += d
    offset += width + 4
out += b"\0" * 9
for i in range(300):
    record = b""
    for (name, ftype, width), v in zip(fields, [f"홍길동{i}", str(i), "83/05/17"]):
        text = v.encode("johab")
        record += (text.rjust(width) if ftype == 2 else text).ljust(width + 4, b"\0")
    out += b"\0" + record[:-1]
open(sys.argv[1], "wb").write(out + b"\0")
PY
printf 'an older file of the name' >"$work/old"

# The sheet of a workbook, when it is a sound zip: its cells hold their
# texts, or the shared strings (when there are any) hold them.
sheet_of() {
  python3 -c '
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
sys.stdout.buffer.write(z.read("xl/worksheets/sheet1.xml"))
if "xl/sharedStrings.xml" in z.namelist():
    sys.stdout.buffer.write(z.read("xl/sharedStrings.xml"))
' "$1" 2>/dev/null
}
(cd "$work" && "$moxtool" export T.MOX --format xlsx -o new >/dev/null)
sheet_of "$work/new" >"$work/new.sheet"
[ -s "$work/new.sheet" ]
holds_new() {
  sheet_of "$1" | cmp -s - "$work/new.sheet"
}

target=OUT.xlsx
max_delay=0.05
prepare() {
  cp "$work/T.MOX" "$1/T.MOX"
  cp "$work/old" "$1/OUT.xlsx"
}
kill_sweep "$moxtool" export T.MOX --format xlsx -o OUT.xlsx
