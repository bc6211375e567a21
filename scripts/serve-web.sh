#!/usr/bin/env bash
# Serves the web build (build/web/bin: the page, ringline.js, .wasm, .data and their compressed copies)
# on this machine only, as web/tests/server.mjs serves it to the browser tests.
#   scripts/serve-web.sh [PORT]     then open http://127.0.0.1:PORT/
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
dir="$PWD/build/web/bin"
if [ ! -f "$dir/ringline.wasm" ]; then
  echo "serve-web: no web build in $dir; run: cmake --preset web && cmake --build --preset web" >&2
  exit 1
fi
exec node --input-type=module -e "
import { serve } from '$PWD/web/tests/server.mjs';
const s = await serve(process.argv[1], Number(process.argv[2]));
console.log('serve-web: ' + s.url);
" "$dir" "$port"
