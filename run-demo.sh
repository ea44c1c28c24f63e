#!/usr/bin/env bash
# Builds the client and runs it on the demo content.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release
# Without arguments the demo runs 300 frames on the wall clock (5 s) and stops.
if [ $# -eq 0 ]; then
  set -- --realtime --frames 300
fi
exec build/release/apps/saltmarch/saltmarch "$@"
