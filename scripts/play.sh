#!/usr/bin/env bash
# Sets the machine up, builds the game and runs it: in a window when there is a display,
# otherwise a headless demo: the autopilot drives a mission and reports what it does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)" --target ringline
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/bin/ringline "$@"
fi
echo "play: no display found; the autopilot drives the first mission of LS08 headless: it departs,"
echo "play: stops inside each platform, waits out the countdown and prints each step (a fresh save in a"
echo "play: temporary file, so your own progress is untouched; use --help for the options)"
prefs=$(mktemp -d)/prefs.dat
exec ./build/release/bin/ringline --headless --autopilot --consist LS08 --fixed-frame-time 0.02 --prefs "$prefs" "$@"
