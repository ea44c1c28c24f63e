#!/usr/bin/env bash
# Builds the client and runs the demo as a player's phone would: the demo's first version, on a fresh data
# folder, patches itself from a local patch server (nginx on loopback serving the published second
# version), logs in as a guest on a local account server and starts the patched scripts; a second start
# finds nothing to patch and logs in again by itself with the saved account. Every frame is drawn (OpenGL ES
# on a headless EGL context); the first start writes every 100th frame as a PNG into build/release/demo-frames.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
# A publish build: scripts come only from the package.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
# Only what the demo needs: the client, the packer, the publisher and the demo packages with their patch.
cmake --build build/release --target saltmarch-client saltmarch-pack saltmarch-publish demo_package demo_patch_tree
# Without arguments each run answers the start-up dialogs itself, replays a joystick drag that walks the
# player, a swipe that orbits the camera and a pinch, and stops after 300 frames on the wall clock (5 s).
if [ $# -eq 0 ]; then
  set -- --realtime --yes --frames 300 --replay "$PWD/content/replay/camera.replay"
fi

work=$(mktemp -d)
server_pid=""
account_pid=""
cleanup() {
  for pid in $server_pid $account_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# The demo packages ask the patch server at the address the build gave them.
url=$(sed -n 's/^SALTMARCH_DEMO_PATCH_URL:STRING=//p' build/release/CMakeCache.txt)
port=${url##*:}
tools/serve-patch.sh build/release/packages/demo-patch --port "$port" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  grep -q '^http://' "$work/server.log" && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.1
done
echo "patch server: $url"

python3 tools/account/account-server.py --db "$work/accounts.sqlite" >"$work/account.port" &
account_pid=$!
for _ in $(seq 100); do
  [ -s "$work/account.port" ] && break
  kill -0 "$account_pid" 2>/dev/null || exit 1
  sleep 0.1
done
account="http://127.0.0.1:$(head -n1 "$work/account.port")/api/"
echo "account server: $account"
set -- --account-server "$account" --allow-http "$@"

client=build/release/apps/saltmarch/saltmarch
frames="$PWD/build/release/demo-frames"
rm -rf "$frames"
echo "== first start: patches the demo from version 1 to version 2"
"$client" --package build/release/packages/demo-v1 --data "$work/data" --capture "$frames" --capture-every 100 "$@"
echo "captured frames: $frames"
echo "== second start: nothing to patch"
"$client" --package build/release/packages/demo-v1 --data "$work/data" "$@"
