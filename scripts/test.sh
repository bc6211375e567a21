#!/usr/bin/env bash
# Sets the machine up, builds the release preset and runs every test. The window test gets a virtual
# display of its own; the others run as on a machine without a screen, which is how CI runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build build/release -j "$(nproc)"
ctest --test-dir build/release --output-on-failure -j "$(nproc)" --timeout 300 -E '^WindowTest\.'
out=$(mktemp)
trap 'rm -f "$out"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
  ctest --test-dir build/release --output-on-failure --timeout 300 -R '^WindowTest\.' --no-tests=error |
  tee "$out"
# A window test that skips under Xvfb has tested nothing.
if grep -q '(Skipped)' "$out"; then
  echo "test: the window test skipped under the virtual display" >&2
  exit 1
fi
# The browser build and its page tests come after the native ones.
bash scripts/test-web.sh
