#!/usr/bin/env bash
# Builds the client and runs it on the demo content.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release
exec build/release/apps/saltmarch/saltmarch "$@"
