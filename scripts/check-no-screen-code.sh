#!/bin/sh
# Fails when the program holds code of the screen: the drawing set, the
# text writer, the widgets or the dialogs.
# usage: check-no-screen-code.sh PROGRAM
found=$(nm -C "$1" | grep -E ' [TtWw] (hangul::(PutText|FillBox|OpenWindow|DrawFrame|GetKey|EditField|PushScreenArea|ChooseFile)|dialogs::)' || true)
if [ -n "$found" ]; then
  echo "screen code linked into $1:" >&2
  echo "$found" | head -20 >&2
  exit 1
fi
