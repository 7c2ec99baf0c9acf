#!/bin/sh
# Fails when a file under src/ includes a layer above its own. The layers, low
# to high: platform < hangul < dialogs < datafile < editing, query, output <
# shell; editing, query and output are one layer, whose folders may use each
# other as the subsystems build on each other.
# usage: check-layers.sh SOURCE_DIR
src="$1/src"
rank() {
  case "$1" in
    platform) echo 0 ;;
    hangul) echo 1 ;;
    dialogs) echo 2 ;;
    datafile) echo 3 ;;
    editing | query | output) echo 4 ;;
    shell) echo 5 ;;
    *) echo "" ;;
  esac
}
status=0
for file in $(find "$src" -mindepth 2 -name '*.h' -o -mindepth 2 -name '*.cpp'); do
  layer=${file#"$src/"}
  layer=${layer%%/*}
  own=$(rank "$layer")
  [ -n "$own" ] || continue
  for included in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' "$file" | sort -u); do
    other=$(rank "$included")
    [ -n "$other" ] || continue
    if [ "$other" -gt "$own" ]; then
      echo "${file#"$1/"} ($layer) includes $included/" >&2
      status=1
    fi
  done
done
exit $status
