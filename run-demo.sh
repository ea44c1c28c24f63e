#!/usr/bin/env bash
# Builds the client and runs it on the demo content.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release
# Without arguments the demo runs 600 frames (20 s of game time on the fixed clock) and stops.
if [ $# -eq 0 ]; then
  set -- --frames 600
fi
exec build/release/apps/saltmarch/saltmarch "$@"
