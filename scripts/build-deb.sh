#!/bin/sh
# Builds the Debian package of 모다온 on a fresh Debian 12 machine: installs
# the build packages that are missing, builds Release with Debian's hardening
# flags (dpkg-buildflags) in build-deb/ of the source tree, for /usr, without
# the build tree among the places support files are looked for, and makes
# the package with CPack. Prints the package's path last.
# usage: build-deb.sh [BUILD_DIR]
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${1:-$source_dir/build-deb}")
. "$source_dir/scripts/deps.sh"
# shellcheck disable=SC2086
install_missing $BUILD_PACKAGES $PACKAGE_PACKAGES
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
# All of Debian's hardening (bindnow too).
DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_BUILD_MAINT_OPTIONS
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMODAON_TESTS=OFF -DMODAON_BUILD_TREE_DATA=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build_dir" -j "$jobs"
(cd "$build_dir" && rm -f ./*.deb && cpack -G DEB >/dev/null)
ls "$build_dir"/modaon_*.deb
