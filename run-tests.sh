#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole test suite, then
# builds the fuzz targets with clang and runs each for 30 s from its corpus.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSALTMARCH_SANITIZE=ON
cmake --build build/asan
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir build/asan --output-on-failure -j "$(nproc)"
tools/run-fuzz.sh
