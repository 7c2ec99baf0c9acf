#!/bin/sh
# Checks the Debian package as a user gets it: unpacks it into a throw-away
# root (dpkg -x) and, from a directory outside the source and build trees,
# runs the installed moxtool --help, makes a data file with the installed
# moxtool and exports it as a document with the installed driver (so the
# template must come from the installed share/modaon), starts the installed
# window program through the desktop launcher and checks that its window
# appears and that it ran in the user's documents directory; then runs
# lintian on the package and fails on its errors. Runs inside an X server.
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
echo "check-package: the installed moxtool and driver work from $root/work"

# A user whose documents directory is named by user-dirs.dirs.
HOME="$root/home"
XDG_CONFIG_HOME="$HOME/.config"
export HOME XDG_CONFIG_HOME
documents="$HOME/문서"
mkdir -p "$documents" "$XDG_CONFIG_HOME"
# shellcheck disable=SC2016  # the file names $HOME itself
echo 'XDG_DOCUMENTS_DIR="$HOME/문서"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
exec_line=$(sed -n 's/^Exec=//p' "$root/tree/usr/share/applications/modaon.desktop")
"$scripts/window-smoke.sh" "$root/tree$exec_line" "$shot"
[ -f "$documents/MOA.CFG" ] || fail "the program started from the desktop did not run in $documents"
echo "check-package: started from the desktop entry, the program ran in the documents directory"

lintian --fail-on error "$package" || fail "lintian reports errors"
echo "check-package: lintian reports no errors"
