#!/bin/sh
# The browser build (scripts/build-web.sh) in Debian's headless Chromium,
# checked against the headless driver of a native build: scripts/web_check.py.
# usage: test-web.sh NATIVE_BUILD_DIR [--measure RECORDS]
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
native="$1"
shift
"$source_dir/scripts/build-web.sh"
exec /usr/bin/python3 "$source_dir/scripts/web_check.py" "$source_dir/build-web" \
  "$native/tools/drive/modaon-drive" "$native/tools/moxtool/moxtool" "$source_dir/build-web/check" "$@"
