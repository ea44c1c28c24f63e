#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Idempotent.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3
  zlib1g-dev
  libssl-dev openssl
  libinih-dev
  luajit libluajit-5.1-dev lua-cjson-dev lua-lpeg-dev
  libprotobuf-dev protobuf-compiler
  libzip-dev nlohmann-json3-dev libstb-dev libpng-dev libsndfile1-dev libopenal-dev
  libtinyxml2-dev
  libarchive-dev
  uuid-dev
  libtinygltf-dev
  libbullet-dev librecast-dev
  nginx-light
  libfreetype-dev fonts-dejavu-core
  libcurl4-openssl-dev ca-certificates python3
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 glslang-tools
  curl time
  libsdl2-dev libx11-dev
  xvfb xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
