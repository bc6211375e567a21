#!/usr/bin/env bash
# Builds the web preset and runs the browser tests (Playwright driving headless Chromium with
# SwiftShader's WebGL 2). Installs what it needs first (scripts/setup.sh --web).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
# The optimizer step of emscripten finds its JavaScript parser here; without it a build can fail quietly.
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web -j "$(nproc)"
(cd web && node tests/run.mjs --dir ../build/web/bin --shots ../build/web/shots)
