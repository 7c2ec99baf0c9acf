#!/bin/sh
# moxtool's files in the software its users have, compared value by value:
# LibreOffice (headless) reads its workbook and its dBASE tables in both
# encodings and writes a CSV and a dBASE table that moxtool and the program
# read back; dbfread and python's dbf read every table moxtool writes; jq
# parses its JSON.
#
# usage: test-interop.sh BUILD_DIR
set -eu
build_dir=$(cd "$1" && pwd)
moxtool="$build_dir/tools/moxtool/moxtool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A profile of its own, so a LibreOffice already running elsewhere is left
# alone.
office() {
  soffice "-env:UserInstallation=file://$work/profile" --headless "$@" >/dev/null 2>&1
}
# CSV as LibreOffice writes it: comma, double quote, UTF-8 (76), a heading
# line, cells as stored rather than as shown.
csv_out='csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false'

# The table: Hangul, a quoted comma, a negative number, a record with every
# field empty, dates on both sides of 2000.
printf '%s\n' '이름,나이,결혼,생일' '홍길동,42,true,1983-05-17' '"Kim, J",7,false,2024-12-31' \
  ',,,' '이순신,-100,true,1950-01-01' '₩ 표시,0,false,2049-12-31' >in.csv
"$moxtool" import in.csv --fields '이름:C:10,나이:N:5,결혼:L,생일:D' --title 시험 -o T.MOX >/dev/null
"$moxtool" export T.MOX -o t.csv
"$moxtool" export T.MOX --format json -o t.json
"$moxtool" export T.MOX --format xlsx -o t.xlsx
"$moxtool" convert T.MOX T.DBF >/dev/null
"$moxtool" convert T.MOX U.DBF --encoding utf-8 --widen >/dev/null

# jq takes the JSON: five objects, the Hangul and the empty record as written.
jq -e 'length == 5 and .[0]["이름"] == "홍길동" and .[2] == {"이름": "", "나이": null,
       "결혼": null, "생일": null} and .[4]["이름"] == "￦ 표시"' t.json >/dev/null

# LibreOffice: the workbook and both tables (CP949 is its code 62, UTF-8 76)
# as CSV; the workbook's CSV back through moxtool import.
office --convert-to "$csv_out" t.xlsx --outdir lo
office --infilter=dBase:62 --convert-to "$csv_out" T.DBF --outdir lo
office --infilter=dBase:76 --convert-to "$csv_out" U.DBF --outdir lo
# And a dBASE table LibreOffice writes, from moxtool's CSV.
office --infilter=CSV:44,34,76,1 --convert-to dbf:dBase:76 t.csv --outdir lo
"$moxtool" import lo/t.csv --like T.MOX -o B.MOX >/dev/null
cmp T.MOX B.MOX

/usr/bin/python3 - "$moxtool" <<'EOF'
import csv, datetime, json, subprocess, sys
import dbf, dbfread

moxtool = sys.argv[1]
with open("t.json", encoding="utf-8") as f:
    want = json.load(f)
names = list(want[0])


def rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


def check(what, got):
    if got != want:
        for k, (a, b) in enumerate(zip(want, got)):
            if a != b:
                sys.exit(f"{what}: record {k + 1}: {b} where moxtool wrote {a}")
        sys.exit(f"{what}: {len(got)} records where moxtool wrote {len(want)}")


def value(name, text):
    """A CSV cell as the JSON holds the value of that field."""
    if text == "":
        return "" if name == "이름" else None
    if name == "나이":
        return int(float(text))
    if name == "결혼":
        return {"TRUE": True, "FALSE": False, "true": True, "false": False}[text]
    if name == "생일" and "/" in text:
        m, d, y = text.split("/")
        return f"{y}-{m}-{d}"
    return text


def from_csv(path, heading_names=True):
    lines = rows(path)
    heads = [h.split(",")[0] for h in lines[0]]
    if heading_names and heads != names:
        sys.exit(f"{path}: the heading {heads} where moxtool wrote {names}")
    return [{n: value(n, t) for n, t in zip(names, line)} for line in lines[1:]]


check("LibreOffice's CSV of the workbook", from_csv("lo/t.csv"))
check("LibreOffice reading the CP949 table", from_csv("lo/T.csv"))
check("LibreOffice reading the UTF-8 table", from_csv("lo/U.csv"))


def plain(v):
    if isinstance(v, datetime.date):
        return v.isoformat()
    return v


for table, encoding in (("T.DBF", "cp949"), ("U.DBF", "utf-8")):
    got = [{n: plain(v) if v is not None or n != "이름" else "" for n, v in r.items()}
           for r in dbfread.DBF(table, encoding=encoding, char_decode_errors="strict")]
    check(f"dbfread reading {table}", got)
    t = dbf.Table(table, codepage="cp949" if encoding == "cp949" else "utf8")
    with t:
        got = []
        for r in t:
            record = {}
            for n, v in zip(names, r):
                v = v.strip() if isinstance(v, str) else plain(v)
                record[n] = None if v is None and n != "이름" else ("" if v is None else v)
            got.append(record)
    check(f"python's dbf reading {table}", got)

# LibreOffice's own dBASE table, read by moxtool directly and converted as
# the program converts it.
out = subprocess.run([moxtool, "export", "lo/t.dbf", "--format", "json", "-o", "-"],
                     capture_output=True, text=True)
if out.returncode != 0:
    sys.exit("moxtool export of LibreOffice's table: " + out.stderr)
# LibreOffice writes the empty record's number as 0 and its truth value as
# F, and names the Hangul fields N__, N__2, ...: moxtool reads what dbfread
# reads from the file.
theirs = [[plain(v) for v in r.values()]
          for r in dbfread.DBF("lo/t.dbf", encoding="utf-8", char_decode_errors="strict")]
ours = [[v if v is not None else "" for v in r.values()] for r in json.loads(out.stdout)]
theirs = [[v if v is not None else "" for v in r] for r in theirs]
if ours != theirs:
    sys.exit(f"moxtool reading LibreOffice's table: {ours} where dbfread reads {theirs}")
if [r[0] for r in ours] != [r["이름"] for r in want]:
    sys.exit(f"LibreOffice's table: the names {[r[0] for r in ours]}")
if subprocess.run([moxtool, "convert", "lo/t.dbf", "L.MOX"], capture_output=True).returncode:
    sys.exit("moxtool convert of LibreOffice's table failed")
EOF
echo "interop: LibreOffice, dbfread, dbf and jq agree with moxtool"
