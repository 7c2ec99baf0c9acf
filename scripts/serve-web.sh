#!/bin/sh
# Serves the browser build (build-web/, made by scripts/build-web.sh) on
# http://localhost:PORT/ (8080 unless given) for trying it.
# usage: serve-web.sh [PORT]
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
port="${1:-8080}"
echo "모다온: http://localhost:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$source_dir/build-web"
