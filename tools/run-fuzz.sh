#!/usr/bin/env bash
# Builds the fuzz targets with clang as libFuzzer binaries (all code instrumented for coverage, under
# AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz, then runs each for FUZZ_SECONDS (30)
# seconds from its corpus. New inputs go to a temporary folder; the corpus in the tree is only read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
# Each target with the test folder that holds its corpus.
targets=(
  bundle_fuzz:tests/engine/assets/fuzz
  protobuf_decode_fuzz:tests/engine/script/fuzz
  tables_fuzz:tests/foundation/tables/fuzz
  emoji_text_fuzz:tests/ui/fuzz
  shader_passes_fuzz:tests/engine/assets/fuzz/shaders
  particle_template_fuzz:tests/engine/render/fuzz
  gltf_import_fuzz:tests/tools/fuzz
  navmesh_fuzz:tests/engine/nav/fuzz
  replay_fuzz:tests/engine/input/fuzz
  controller_fuzz:tests/engine/assets/fuzz/controllers
  model_fuzz:tests/engine/assets/fuzz/models
  picture_fuzz:tests/engine/assets/fuzz/pictures
  template_fuzz:tests/engine/assets/fuzz/templates
  scene_records_fuzz:tests/world/fuzz
)
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSALTMARCH_SANITIZE=ON \
  -DSALTMARCH_FUZZ=ON -DSALTMARCH_BENCH=OFF
cmake --build build/fuzz --target "${targets[@]%%:*}" saltmarch-pack

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Valid bundles for bundle_fuzz, packed by our packer from the loader fixtures, each behind the 0 byte that
# selects the bundle reader: so the run reaches the asset readers inside.
build/fuzz/tools/saltmarch-pack tests/foundation/loaders/fixtures/content "$work/packed" \
  --allow-unknown-components >/dev/null
mkdir -p "$work/bundles"
find "$work/packed" -name '*.q' | while read -r bundle; do
  flat=${bundle#"$work/packed/"}
  { printf '\0'; cat "$bundle"; } >"$work/bundles/${flat//\//_}"
done
for entry in "${targets[@]}"; do
  name=${entry%%:*}
  folder=${entry#*:}
  artifacts=build/fuzz/artifacts/$name
  mkdir -p "$work/$name" "$artifacts"
  corpora=("$folder/corpus")
  if [ "$name" = bundle_fuzz ]; then
    corpora+=("$work/bundles")
  fi
  echo "== $name: ${seconds} s from ${corpora[*]}"
  status=0
  "build/fuzz/$folder/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work/$name" "${corpora[@]}" >"$work/$name.log" 2>&1 || status=$?
  tail -n 12 "$work/$name.log"
  if [ "$status" -ne 0 ]; then
    echo "$name failed (exit $status); its inputs are in $artifacts" >&2
    exit 1
  fi
done
