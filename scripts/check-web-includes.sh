#!/bin/sh
# Fails when a file outside the browser front end (src/platform/web/) and
# the browser build's entry (src/main_web.cpp) includes emscripten or the
# front end: nothing else may know it runs in a browser.
# usage: check-web-includes.sh SOURCE_DIR
found=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](emscripten|platform/web/)' \
          "$1/src" "$1/tools" "$1/tests" 2>/dev/null |
        grep -v -e "^$1/src/platform/web/" -e "^$1/src/main_web.cpp$" -e "^$1/tests/platform/web_keys_test.cpp$" || true)
if [ -n "$found" ]; then
  echo "emscripten or the browser front end included outside src/platform/web/:" >&2
  echo "$found" >&2
  exit 1
fi
