#!/bin/sh
# Makes the pictures of the user guide (docs/사용설명서.md) from the real
# program: every key script docs/shots/NAME.keys is played into the program
# on the headless driver, each in a fresh drive C: that holds the sample
# tables, and the screen it ends on is written as docs/images/NAME.png.
# The sample tables are made by moxtool from the CSV files of docs/samples/.
# Key scripts are the driver's (README "The headless driver"); they may also
# hold Hangul, typed on the 2-beolsik layout (scripts/hangul-keys.py), and
# comment lines whose first mark is '#'.
#
# With --check OUTDIR the pictures are written to OUTDIR instead and the run
# fails when one differs from the committed picture, when a committed
# picture has no key script or is not in the guide, or when the guide shows
# a picture that is not there: so a picture can never drift from the program. Look at the one in
# OUTDIR, and when the change was meant, run this without --check and commit.
# usage: make-doc-shots.sh [--check OUTDIR] DRIVER MOXTOOL
set -e
check=""
if [ "$1" = --check ]; then
  check=$(realpath -m "$2")
  shift 2
fi
[ $# -eq 2 ] || {
  echo "usage: make-doc-shots.sh [--check OUTDIR] DRIVER MOXTOOL" >&2
  exit 2
}
driver=$(realpath "$1")
moxtool=$(realpath "$2")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
docs=$source_dir/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${check:-$docs/images}
mkdir -p "$out"

# Drive C: of every picture: the members' list, the new members of the same
# structure (for the merge), the members' list as a dBASE table, and a copy
# of it whose last record was cut off (a damaged table).
mkdir "$work/base"
(
  cd "$work/base"
  "$moxtool" import --fields '이름:C:10,주소:C:30,전화:C:13,회비:N:7,가입일:D:8' \
    --title '산들 산악회 회원 명부' -o 회원.MOX "$docs/samples/회원.csv"
  "$moxtool" import --like 회원.MOX --title '새로 든 회원' -o 새회원.MOX "$docs/samples/새회원.csv"
  "$moxtool" convert 회원.MOX 옛회원.DBF
  head -c $(($(wc -c <회원.MOX) - 30)) 회원.MOX >훼손.MOX
) >/dev/null

failed=0
for keys in "$docs"/shots/*.keys; do
  name=$(basename "$keys" .keys)
  rm -rf "$work/c"
  cp -R "$work/base" "$work/c"
  python3 "$source_dir/scripts/hangul-keys.py" <"$keys" >"$work/keys"
  if ! "$driver" --cwd "$work/c" --keys "$work/keys" --shot "$out/$name.png" >/dev/null; then
    echo "make-doc-shots: the driver failed on $keys" >&2
    failed=1
    continue
  fi
  if [ -n "$check" ] && ! cmp -s "$out/$name.png" "$docs/images/$name.png"; then
    echo "make-doc-shots: docs/images/$name.png is not the screen docs/shots/$name.keys ends on" \
      "(the program's is $out/$name.png)" >&2
    failed=1
  fi
done

if [ -n "$check" ]; then
  for image in "$docs"/images/*.png; do
    name=$(basename "$image" .png)
    [ -f "$docs/shots/$name.keys" ] || {
      echo "make-doc-shots: docs/images/$name.png has no key script docs/shots/$name.keys" >&2
      failed=1
    }
    grep -q "(images/$name\.png)" "$docs/사용설명서.md" || {
      echo "make-doc-shots: the guide does not show docs/images/$name.png" >&2
      failed=1
    }
  done
  for name in $(grep -o 'images/[A-Za-z0-9_-]*\.png' "$docs/사용설명서.md" | sed 's|images/||; s|\.png$||' | sort -u); do
    [ -f "$docs/shots/$name.keys" ] || {
      echo "make-doc-shots: the guide shows images/$name.png, which no key script makes" >&2
      failed=1
    }
  done
fi
exit $failed
