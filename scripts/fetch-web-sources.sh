#!/usr/bin/env bash
# Fetches the Debian source packages the web build compiles to wasm (Bullet, Dear ImGui) into
# build/web-src/, through a private apt configuration: the machine's own Debian list with the type
# switched to source packages, so the system's sources stay as they are. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
dest=build/web-src
if [ -d "$dest/bullet" ] && [ -d "$dest/imgui" ]; then
  echo "fetch-web-sources: sources present in $dest"
  exit 0
fi
mkdir -p "$dest"
conf=$(mktemp -d)
trap 'rm -rf "$conf"' EXIT
mkdir -p "$conf/lists/partial"
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$conf/src.sources"
  list=(-o Dir::Etc::sourcelist=/nonexistent -o Dir::Etc::sourceparts="$conf")
  mv "$conf/src.sources" "$conf/debian-src.sources"
else
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$conf/src.list"
  list=(-o Dir::Etc::sourcelist="$conf/src.list" -o Dir::Etc::sourceparts=/nonexistent)
fi
opts=("${list[@]}" -o Dir::State::Lists="$conf/lists" -o Dir::Cache="$conf/cache")
mkdir -p "$conf/cache/archives/partial"
apt-get "${opts[@]}" -q update
work=$(mktemp -d)
(cd "$work" && apt-get "${opts[@]}" -q source bullet imgui)
for name in bullet imgui; do
  src=$(find "$work" -maxdepth 1 -type d -name "$name-*" | head -n 1)
  if [ -z "$src" ]; then
    echo "fetch-web-sources: the $name source package did not unpack" >&2
    exit 1
  fi
  rm -rf "${dest:?}/$name"
  mv "$src" "$dest/$name"
done
rm -rf "$work"
echo "fetch-web-sources: bullet and imgui unpacked in $dest"
