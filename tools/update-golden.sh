#!/usr/bin/env bash
# Regenerates the golden images of the render tests: builds their suites in build/release and runs every
# test named Golden* with SALTMARCH_UPDATE_GOLDEN=1, which writes the screen over the PNG each one compares
# with (under tests/.../fixtures/golden/). Look at the changed images before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
suites=(engine_render_tests engine_ui_tests render_tests)
if [ ! -f build/release/build.ninja ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build/release --target "${suites[@]}"
for suite in "${suites[@]}"; do
  SALTMARCH_UPDATE_GOLDEN=1 "build/release/tests/$suite" --gtest_filter='*.Golden*' --gtest_brief=1
done
git status --short -- 'tests/*/fixtures/golden/*.png' 'tests/*/*/fixtures/golden/*.png' 2>/dev/null || true
