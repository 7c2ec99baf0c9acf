#!/bin/sh
# Builds everything with the tests in build-test/, runs them, then starts the
# real window under a virtual X server and checks that it opens and closes.
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build-test"
. "$source_dir/scripts/deps.sh"
# shellcheck disable=SC2086
install_missing $TEST_PACKAGES
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DMODAON_TESTS=ON >/dev/null
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
# moxtool's files in LibreOffice, dbfread, python's dbf and jq.
"$source_dir/scripts/test-interop.sh" "$build_dir"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$source_dir/scripts/window-smoke.sh" "$build_dir/src/modaon" "$build_dir/window-smoke.png"
# Under a window manager: keys held as the window appears, the title, the
# window while a child program runs.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$source_dir/scripts/window-child.sh" "$build_dir/src/modaon" \
  "$source_dir/tests/fixtures/mox/plain.mox" "$build_dir/window-child.png"
# SIGTERM and SIGHUP of the window end it through its shut-down.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$source_dir/scripts/window-signals.sh" "$build_dir/src/modaon" \
  "$source_dir/tests/fixtures/mox/plain.mox"
# The browser build in headless Chromium: the canvas against the driver's
# shots, drive C: over a reload, a download.
"$source_dir/scripts/test-web.sh" "$build_dir"
# The Debian package, built as a user would, unpacked into a throw-away root
# and started from there; lintian on it.
"$source_dir/scripts/build-deb.sh"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$source_dir/scripts/check-package.sh" \
  "$(ls "$source_dir"/build-deb/modaon_*.deb)" "$build_dir/package-window.png"
# The .MOX header reader and record window under libFuzzer for 60 s, in a
# clang build of their own; new inputs go to a scratch directory and the
# corpus kept in the tree is only read.
fuzz_dir="$source_dir/build-fuzz"
CXX=clang++ cmake -S "$source_dir" -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMODAON_FUZZ=ON \
  -DMODAON_TESTS=OFF -DMODAON_SDL=OFF >/dev/null
cmake --build "$fuzz_dir" -j "$jobs" --target fuzz_mox fuzz_dbase
fuzz_corpus=$(mktemp -d)
"$fuzz_dir/fuzz/fuzz_mox" -max_total_time=60 -rss_limit_mb=2048 "$fuzz_corpus" "$source_dir/fuzz/corpus"
rm -rf "$fuzz_corpus"
# The same for the dBASE reader, from the real tables and a few made ones.
fuzz_corpus=$(mktemp -d)
"$fuzz_dir/fuzz/fuzz_dbase" -max_total_time=60 -rss_limit_mb=2048 "$fuzz_corpus" \
  "$source_dir/fuzz/corpus-dbase"
rm -rf "$fuzz_corpus"
echo "All tests passed."
