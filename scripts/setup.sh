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
  exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
