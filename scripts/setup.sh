#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Idempotent: safe to run again; packages already present are left as they are.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev
  libglfw3-dev libgl-dev libopengl-dev libegl-dev libgles-dev libgl1-mesa-dri
  libopenal-dev
  libglm-dev libstb-dev libimgui-dev nlohmann-json3-dev
  libtinygltf-dev libmeshoptimizer-dev
  fonts-dejavu-core
  xvfb xauth
)

# --fuzz adds the compiler and runtime the fuzz preset needs.
if [ "${1:-}" = "--fuzz" ]; then PACKAGES+=(clang libclang-rt-14-dev); fi
# --web adds the wasm toolchain, the browser the page tests drive, the tools that fetch and measure
# the page (source packages come through apt, sizes are reported gzipped and with brotli).
WEB=0
if [ "${1:-}" = "--web" ]; then
  WEB=1
  PACKAGES+=(emscripten binaryen node-acorn chromium brotli fonttools python3 dpkg-dev)
  # A machine with its own Node.js build has npm already; Debian's npm would conflict with it.
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
else
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ "$WEB" = 1 ]; then
  # The libraries compiled to wasm (Bullet, Dear ImGui) come as Debian source packages, and the page
  # tests' browser driver from npm; both are cached in the build folder, not installed.
  bash "$(dirname "$0")/fetch-web-sources.sh"
  (cd "$(dirname "$0")/../web" && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund; })
fi
