#!/bin/sh
# Fails when a file outside src/platform/sdl/ includes SDL.
# usage: check-sdl-includes.sh SOURCE_DIR
found=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' "$1/src" "$1/tools" "$1/tests" 2>/dev/null |
        grep -v "^$1/src/platform/sdl/" || true)
if [ -n "$found" ]; then
  echo "SDL included outside src/platform/sdl/:" >&2
  echo "$found" >&2
  exit 1
fi
