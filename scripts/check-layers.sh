#!/bin/sh
# Fails when a file under src/ includes a layer above its own, or when a file
# in one folder of commands/ includes another folder of commands/ (screens
# two commands share belong in dialogs/). The layers come low to high as the
# arguments, from MODAON_LAYERS in the top-level CMakeLists.txt.
# usage: check-layers.sh SOURCE_DIR LAYER...
root="$1"
shift
[ $# -gt 0 ] || { echo "usage: check-layers.sh SOURCE_DIR LAYER..." >&2; exit 2; }
src="$root/src"
layers="$*"
rank() {
  n=0
  for layer in $layers; do
    [ "$layer" = "$1" ] && { echo $n; return; }
    n=$((n + 1))
  done
}
status=0
for file in $(find "$src" -mindepth 2 \( -name '*.h' -o -name '*.cpp' \)); do
  path=${file#"$src/"}
  layer=${path%%/*}
  own=$(rank "$layer")
  [ -n "$own" ] || continue
  folder=""
  [ "$layer" = commands ] && { folder=${path#commands/}; folder=${folder%%/*}; }
  for included in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_/]*\)/[^/]*".*|\1|p' "$file" | sort -u); do
    top=${included%%/*}
    other=$(rank "$top")
    [ -n "$other" ] || continue
    if [ "$other" -gt "$own" ]; then
      echo "${file#"$root/"} ($layer) includes $included/" >&2
      status=1
    elif [ -n "$folder" ] && [ "$top" = commands ]; then
      sub=${included#commands/}
      sub=${sub%%/*}
      if [ "$sub" != "$folder" ]; then
        echo "${file#"$root/"} (commands/$folder) includes $included/" >&2
        status=1
      fi
    fi
  done
done
exit $status
