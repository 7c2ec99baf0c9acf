#!/bin/sh
# Checks the Debian package as a user gets it: unpacks it into a throw-away
# root (dpkg -x) and, from a directory outside the source and build trees,
# runs the installed moxtool --help, looks for the user guide with every
# file it links to (its pictures) and for the Korean manual pages, makes
# data files with the installed moxtool, exports one as a document and
# prints a listing of the other with the installed driver (so the template
# and the printer fonts must come from the installed share/modaon),
# validates the desktop entry, starts the installed window program through
# the launcher it names and checks that its window appears and that it ran
# in the directory it should; then runs lintian on the package and fails on
# its errors. Runs inside an X server; SHOT.png is the screen with the
# window.
# usage: check-package.sh PACKAGE.deb SHOT.png
set -e
scripts=$(cd "$(dirname "$0")" && pwd)
package=$(realpath "$1")
shot=$(realpath -m "$2")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "check-package: $*" >&2
  exit 1
}

dpkg -x "$package" "$root/tree"
bin="$root/tree/usr/bin"

"$bin/moxtool" --help >"$root/help.txt" || fail "moxtool --help failed"
grep -q '^Usage:' "$root/help.txt" || fail "moxtool --help printed no usage"

# The user guide with every picture it shows, and the manual pages in
# Korean beside the English ones (man -L ko finds them in the tree).
doc="$root/tree/usr/share/doc/modaon"
[ -f "$doc/사용설명서.md" ] || fail "the user guide is not in /usr/share/doc/modaon"
# Every file the guide links to, its pictures among them, is installed
# beside it (a link into the source tree is dead once installed).
for target in $(grep -o '\]([^)#]*)' "$doc/사용설명서.md" | sed 's/^](//; s/)$//' | grep -v '^[a-z]*:' | sort -u); do
  [ -f "$doc/$target" ] || fail "the user guide's link $target is not installed"
done
ls "$doc"/samples/*.csv >/dev/null 2>&1 || fail "the guide's sample CSV files are not installed"
for page in modaon moxtool; do
  korean="$root/tree/usr/share/man/ko/man1/$page.1.gz"
  [ -f "$korean" ] || fail "no Korean manual page $page.1.gz"
  man -l "$korean" 2>/dev/null | grep -q '^이름' || fail "the Korean manual page of $page does not read as one"
  MANPATH="$root/tree/usr/share/man" man -L ko "$page" 2>/dev/null | grep -q '^설명' ||
    fail "man -L ko $page does not show the Korean page"
done
echo "check-package: the user guide and the Korean manual pages are installed"

mkdir "$root/work"
cd "$root/work"
printf '이름,점수\n김철수,42\nSmith,7\n' >scores.csv
"$bin/moxtool" import --fields '이름:C:10,점수:N:3' -o T.MOX scores.csv >/dev/null ||
  fail "moxtool import failed"
# Load T.MOX, then 도표로 출력 with the right end at 18 and 실행.
"$bin/modaon-drive" --cwd . --key-text '<Esc> <Alt-O> <Enter> <Enter> <Alt-P> E <Enter> 18 <Enter> R' \
  >/dev/null || fail "the installed driver failed"
head -c 23 T.hwp 2>/dev/null | grep -q '^HWP Document File V1.20' ||
  fail "the installed program wrote no document: hwp.dat not found in the installed tree?"
# A listing of the records with 부서 = 영업 on the printer (LPT1.PRN): the
# printer fonts must come from the installed share/modaon too, and the job
# starts with the printer reset and a bit image.
mkdir "$root/work/listing"
cd "$root/work/listing"
printf '이름,부서,나이\n홍길동,영업,40\nPark,총무,31\n' >staff.csv
"$bin/moxtool" import --fields '이름:C:10,부서:C:8,나이:N:3' -o P.MOX staff.csv >/dev/null ||
  fail "moxtool import failed"
"$bin/modaon-drive" --key-text '<Esc> <Alt-O> <Enter> <Enter> <Alt-F> <Enter> <Down> <Down> <Enter>
  <Right> <Down> <Enter> <Enter> duddjq <Enter> <Enter> <Enter>' >/dev/null ||
  fail "the installed driver failed"
[ "$(head -c 4 LPT1.PRN 2>/dev/null | od -An -tx1 | tr -d ' ')" = 1b401b2a ] ||
  fail "the installed program printed nothing: the printer fonts not found in the installed tree?"
echo "check-package: the installed moxtool and driver work from $root/work"

# Started from the desktop entry: in the documents directory user-dirs.dirs
# names, in the home directory when that directory is missing, and in the
# directory named after the launcher.
HOME="$root/home"
XDG_CONFIG_HOME="$HOME/.config"
export HOME XDG_CONFIG_HOME
documents="$HOME/문서"
named="$root/자료"
mkdir -p "$XDG_CONFIG_HOME" "$named"
# shellcheck disable=SC2016  # the file names $HOME itself
echo 'XDG_DOCUMENTS_DIR="$HOME/문서"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
desktop-file-validate "$root/tree/usr/share/applications/modaon.desktop" ||
  fail "the desktop entry is not valid"
launcher="$root/tree$(sed -n 's/^Exec=//p' "$root/tree/usr/share/applications/modaon.desktop")"
for case in documents home named; do
  rm -f "$HOME/MOA.CFG" "$documents/MOA.CFG" "$named/MOA.CFG"
  case $case in
    documents) mkdir -p "$documents"; expected=$documents; set -- ;;
    home) rmdir "$documents"; expected=$HOME; set -- ;;
    named) expected=$named; set -- "$named" ;;
  esac
  "$scripts/window-smoke.sh" "$launcher" "$shot" "$@"
  [ -f "$expected/MOA.CFG" ] || fail "the program started from the desktop did not run in $expected"
  echo "check-package: started from the desktop entry, the program ran in $expected"
done
lintian --fail-on error "$package" || fail "lintian reports errors"
echo "check-package: lintian reports no errors"
