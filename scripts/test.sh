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
xvfb-run -a -s "-screen 0 1280x1024x24" "$source_dir/scripts/window-smoke.sh" "$build_dir/src/modaon" "$build_dir/window-smoke.png"
echo "All tests passed."
