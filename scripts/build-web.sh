#!/bin/sh
# Builds 모다온 for the browser into build-web/: a static site of index.html,
# the program as modaon.js and modaon.wasm, the printer fonts and hwp.dat.
# Debian's emscripten builds it offline; the fonts, the code tables and the
# document template come from their generators, built natively in
# build-web/host/.
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build-web"
. "$source_dir/scripts/deps.sh"
# shellcheck disable=SC2086
install_missing $BUILD_PACKAGES $WEB_PACKAGES
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6

cmake -S "$source_dir" -B "$build_dir/host" -DCMAKE_BUILD_TYPE=Release -DMODAON_TESTS=OFF \
  -DMODAON_SDL=OFF >/dev/null
cmake --build "$build_dir/host" -j "$jobs" --target modaon_font_files modaon_code_table_source \
  modaon_hwp_template

# Emscripten's cache of system libraries: one of the build's own, made of
# links to the libraries the package ships, so nothing is written outside
# the build tree and nothing is fetched.
export EM_CACHE="$build_dir/emscripten-cache"
if [ ! -d "$EM_CACHE" ]; then
  cp -rs /usr/share/emscripten/cache "$EM_CACHE.part"
  rm -f "$EM_CACHE.part/cache.lock"
  : >"$EM_CACHE.part/cache.lock"
  mv "$EM_CACHE.part" "$EM_CACHE"
fi
emcmake cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DMODAON_HOST_BUILD="$build_dir/host" >/dev/null
cmake --build "$build_dir" -j "$jobs"
echo "The site is in $build_dir (scripts/serve-web.sh serves it)."
