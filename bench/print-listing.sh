#!/bin/sh
# Times the printing of a listing of every record of a 10,000-record table
# to a file destination (the whole program, headless, driven by keys), and
# the print preview's conversion of that stream to a PDF; both for the
# dot-matrix (Epson 24-pin) and the laser (HP) model.
# usage: bench/print-listing.sh BUILD_DIR [RECORDS]   (BUILD_DIR configured with -DMODAON_BENCH=ON)
set -eu
build=$(cd "$1" && pwd)
records=${2:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_listing_table" "$work/LIST.MOX" "$records"
# Load, 자료 검색, 조건 만들기, field 번호 = "" (every record), no more
# clauses, 예: the printer.
keys='<Esc> <Alt-O> <Enter> <Enter> <Alt-F> <Down> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter>'
seconds() { date +%s.%N; }
echo "cores: $(nproc); records: $records"
for model in 0 2; do
  # MOA.CFG: model, spacing 4 (laser 8), margin 5, tab 8, A4, first port, 2-beolsik.
  if [ "$model" = 0 ]; then spacing='\004'; name="Epson 24-pin"; else spacing='\010'; name="HP laser"; fi
  printf "\\00$model\\000$spacing\\000\\005\\000\\010\\000\\144\\000\\000\\000\\000\\000" > "$work/MOA.CFG"
  rm -f "$work/LIST.PRN" "$work"/listing-*.pdf
  start=$(seconds)
  MODAON_LPT1="file:$work/LIST.PRN" MODAON_DATA_DIR="$build/fonts" \
    "$build/tools/drive/modaon-drive" --cwd "$work" --key-text "$keys" > /dev/null
  printed=$(seconds)
  "$build/tools/print/modaon-print" --pdf "$work/listing.pdf" "$work/LIST.PRN" 2> "$work/print.log"
  converted=$(seconds)
  echo "$name: printing $(echo "$printed - $start" | bc) s ($(stat -c %s "$work/LIST.PRN") bytes)," \
       "to PDF $(echo "$converted - $printed" | bc) s ($(stat -c %s "$work/listing-1.pdf") bytes, $(tail -1 "$work/print.log"))"
done
