#!/usr/bin/env bash
# Serves the web build (build/web/bin: the page, ringline.js, .wasm, .data) on this machine only.
#   scripts/serve-web.sh [PORT]     then open http://127.0.0.1:PORT/
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
dir=build/web/bin
if [ ! -f "$dir/ringline.wasm" ]; then
  echo "serve-web: no web build in $dir; run: cmake --preset web && cmake --build --preset web" >&2
  exit 1
fi
echo "serve-web: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
