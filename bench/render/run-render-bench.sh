#!/usr/bin/env bash
# Frame time of the demo scene on the OpenGL ES device against the null device, at 1280x720 and 1920x1080,
# with the draws and triangles of the last frame. Each run steps fixed frames as fast as it can on the demo
# package (--offline); the frame time is the difference between a long and a short run divided by the
# frames between them, so start-up does not count.
set -euo pipefail
build=${1:-build/release}
client=$build/apps/saltmarch/saltmarch
short=${SHORT_FRAMES:-30}
long=${LONG_FRAMES:-330}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { # args: frames, then client options; prints the run's wall time in seconds
    local frames=$1
    shift
    local start end
    start=$(date +%s.%N)
    "$client" --data "$work/data" --offline --frames "$frames" "$@" >"$work/log" 2>&1
    end=$(date +%s.%N)
    echo "$start $end" | awk '{printf "%.4f", $2 - $1}'
}

printf "%-10s %-6s %12s %8s %10s\n" size device "ms/frame" draws triangles
for size in 1280x720 1920x1080; do
    for device in gles null; do
        a=$(seconds "$short" --size "$size" --render "$device")
        b=$(seconds "$long" --size "$size" --render "$device")
        ms=$(echo "$a $b" | awk -v n=$((long - short)) '{printf "%.2f", ($2 - $1) * 1000 / n}')
        stats=$(sed -n 's/.*last frame: \([0-9]*\) draws, \([0-9]*\) triangles.*/\1 \2/p' "$work/log" | tail -n1)
        printf "%-10s %-6s %12s %8s %10s\n" "$size" "$device" "$ms" ${stats:-- -}
    done
done
