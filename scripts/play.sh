#!/usr/bin/env bash
# Sets the machine up, builds the game and runs it: in a window when there is a display,
# otherwise a short headless demo run that reports what it does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)" --target ringline
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/bin/ringline "$@"
fi
echo "play: no display found; running a 10-second headless demo (use --help for the options)"
exec ./build/release/bin/ringline --headless --seconds 10 --fixed-frame-time 0.02 "$@"
