#!/bin/sh
# Builds 모다온 (Release, in build/ of the source tree) and starts it in the
# current directory, which becomes its drive C:.
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$source_dir/scripts/deps.sh"
# shellcheck disable=SC2086
install_missing $BUILD_PACKAGES
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S "$source_dir" -B "$source_dir/build" -DCMAKE_BUILD_TYPE=Release -DMODAON_TESTS=OFF >/dev/null
cmake --build "$source_dir/build" -j "$jobs" --target modaon
exec "$source_dir/build/src/modaon"
