#!/usr/bin/env bash
# Patch download benchmark: the client patches FILES bundle files of SIZE random bytes from nginx on
# loopback, against curl --parallel --parallel-max 20 fetching the same files into a folder.
# usage: run-patch-bench.sh [BUILD_DIR] [--files N] [--size BYTES] [--runs N] [--shapes]
# Rounds interleave curl and the client; their medians are compared. BUILD_DIR is a Release build
# (default build/release) with saltmarch, saltmarch-pack and saltmarch-publish built. --shapes runs every
# standard shape in turn (2,000 x 25 KB, 10,000 x 4 KB, 50 x 8 MB, 5 x 100 MB) and prints one summary line
# each.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build/release
files=2000
size=25600
runs=3
shapes=""

usage() {
  echo "usage: run-patch-bench.sh [BUILD_DIR] [--files N] [--size BYTES] [--runs N] [--shapes]" >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case "$1" in
    --files | --size | --runs)
      [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage
      declare "${1#--}=$2"
      shift 2
      ;;
    --shapes)
      shapes=1
      shift
      ;;
    -*) usage ;;
    *)
      build=$(cd "$1" && pwd) || usage
      shift
      ;;
  esac
done

if [ -n "$shapes" ]; then
  for shape in "2000 25600" "10000 4096" "50 8388608" "5 104857600"; do
    read -r n s <<<"$shape"
    out=$("$0" "$build" --files "$n" --size "$s" --runs "$runs")
    printf '%s x %s bytes: %s; %s\n' "$n" "$s" "$(grep '^ratio' <<<"$out" | tr -s ' ')" \
      "$(grep '^peak RSS' <<<"$out")"
  done
  exit 0
fi

client=$build/apps/saltmarch/saltmarch
pack=$build/tools/saltmarch-pack
publish=$build/tools/saltmarch-publish
for tool in "$client" "$pack" "$publish"; do
  [ -x "$tool" ] || {
    echo "run-patch-bench.sh: missing $tool (build it in Release)" >&2
    exit 1
  }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/patch-bench-XXXXXX")
server=""
timer=""
cleanup() {
  if [ -n "$timer" ]; then
    ps -o pid= --ppid "$timer" | xargs -r kill 2>/dev/null || true
  fi
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
rss_kb() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }

# Content: the demo's scripts (with the script run time's bootstrap scripts), screens and tables.
# Version 1 has no bench assets, version 2 adds FILES of them and the demo's changed scripts.
echo "generating $files files of $size bytes" >&2
mkdir -p "$work/src1"
cp -r "$repo/content/demo/." "$work/src1/"
cp "$repo"/content/runtime/*.lua "$work/src1/lua/"
cp -r "$work/src1" "$work/src2"
cp -r "$repo/content/demo-v2/." "$work/src2/"
python3 - "$work/src2/assets/bench" "$files" "$size" <<'PY'
import os, sys
folder, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(folder)
for i in range(count):
    with open(os.path.join(folder, f"f{i:05d}.bin"), "wb") as f:
        f.write(os.urandom(size))
PY

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
url=http://127.0.0.1:$port
"$pack" "$work/src1" "$work/v1" --revision 1 --download "$url" >/dev/null
"$pack" "$work/src2" "$work/v2" --revision 2 --download "$url" >/dev/null
"$publish" "$work/v1" "$work/v2" "$work/tree" >/dev/null

"$repo/tools/serve-patch.sh" "$work/tree" --port "$port" >"$work/serve.out" &
server=$!
for _ in $(seq 1 200); do
  grep -q '^http://' "$work/serve.out" && break
  kill -0 "$server" 2>/dev/null || {
    echo "run-patch-bench.sh: the server did not start" >&2
    exit 1
  }
  sleep 0.05
done
grep -q '^http://' "$work/serve.out" || {
  echo "run-patch-bench.sh: the server did not answer" >&2
  exit 1
}

# The files the client downloads: everything of the revision's folder (r and the revision) but its list.
remote=$(cd "$work/tree" && find r2 -type f ! -name patch_info | sort)
count=$(wc -l <<<"$remote")
bytes=$(cd "$work/tree" && xargs stat -c %s <<<"$remote" | awk '{ s += $1 } END { print s }')
while read -r path; do
  printf 'url = "%s/%s"\noutput = "%s"\n' "$url" "$path" "$work/curl/$path"
done <<<"$remote" >"$work/curl.cfg"
echo "serving $count files, $bytes bytes, at $url" >&2

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One round of curl into a fresh folder; appends its time to curl_times.
curl_times=()
run_curl() {
  rm -rf "$work/curl"
  local start
  start=$(now)
  curl --parallel --parallel-max 20 --create-dirs --fail --no-progress-meter -K "$work/curl.cfg"
  curl_times+=("$(seconds "$start" "$(now)")")
  local got
  got=$(find "$work/curl" -type f | wc -l)
  [ "$got" -eq "$count" ] || {
    echo "run-patch-bench.sh: curl fetched $got of $count files" >&2
    exit 1
  }
  rm -rf "$work/curl"
}

# Prefixes each line of its input with the wall-clock time of its arrival.
cat >"$work/stamp.py" <<'PY'
import sys, time
out = sys.stdout.buffer
for line in iter(sys.stdin.buffer.readline, b""):
    out.write(b"%.4f " % time.time() + line)
    out.flush()
PY

# Runs the client on a fresh data folder until its scripts start, then stops it. Sets run_start to the
# launch time; leaves the stamped output in $work/client.log and the peak memory in $work/client.time.
# The scripts print to standard output, made line-buffered so that their lines arrive on time.
run_client() {
  rm -rf "$work/data" "$work/client.fifo"
  : >"$work/client.log"
  mkfifo "$work/client.fifo"
  python3 "$work/stamp.py" <"$work/client.fifo" >"$work/client.log" &
  local stamper=$!
  run_start=$(now)
  /usr/bin/time -v -o "$work/client.time" stdbuf -oL "$client" --package "$work/v1" --data "$work/data" \
    --realtime --yes "$@" >"$work/client.fifo" 2>&1 &
  timer=$!
  local waited=0
  while ! grep -q 'game started' "$work/client.log" && kill -0 "$timer" 2>/dev/null && [ "$waited" -lt 6000 ]; do
    sleep 0.02
    waited=$((waited + 1))
  done
  local child
  child=$(ps -o pid= --ppid "$timer" | tr -d ' ')
  [ -z "$child" ] || kill "$child" 2>/dev/null || true
  wait "$timer" 2>/dev/null || true
  timer=""
  wait "$stamper" 2>/dev/null || true
  grep -q 'game started' "$work/client.log" || {
    echo "run-patch-bench.sh: the client did not start its scripts:" >&2
    tail -20 "$work/client.log" >&2
    exit 1
  }
}

# The arrival time of the client's first line holding $1.
line_time() {
  awk -v mark="$1" 'index($0, mark) { print $1; exit }' "$work/client.log"
}

# The client's download phase runs from the confirmed download notice to its log line at the end of the
# downloads. Also shown: the whole patch step, the time to the scripts' start minus that of an offline run
# (which skips the head code and the patch step), and the time from the confirmation to the scripts' start.
run_client --offline
offline_run=$(seconds "$run_start" "$(line_time 'game started')")
idle_rss=$(rss_kb "$work/client.time")

client_times=()
client_downloads=()
client_tails=()
client_rss=()
# Rounds interleave curl and the client, so that a loaded machine slows both alike.
for _ in $(seq 1 "$runs"); do
  run_curl
  run_client
  grep -q 'game started (version 2, patched)' "$work/client.log" || {
    echo "run-patch-bench.sh: the client did not patch:" >&2
    tail -20 "$work/client.log" >&2
    exit 1
  }
  started=$(line_time 'game started')
  confirmed=$(line_time '(--yes: confirming)')
  downloaded=$(line_time 'patch downloads finished')
  [ -n "$downloaded" ] || {
    echo "run-patch-bench.sh: the client logged no end of its downloads" >&2
    exit 1
  }
  client_downloads+=("$(seconds "$confirmed" "$downloaded")")
  client_times+=("$(awk -v r="$(seconds "$run_start" "$started")" -v o="$offline_run" 'BEGIN { printf "%.3f", r - o }')")
  client_tails+=("$(seconds "$confirmed" "$started")")
  client_rss+=("$(rss_kb "$work/client.time")")
done

curl_best=$(printf '%s\n' "${curl_times[@]}" | median)
client_best=$(printf '%s\n' "${client_downloads[@]}" | median)
step_best=$(printf '%s\n' "${client_times[@]}" | median)
peak_rss=$(printf '%s\n' "${client_rss[@]}" | sort -n | tail -1)
awk -v files="$count" -v bytes="$bytes" -v runs="$runs" -v ct="${curl_times[*]}" -v pt="${client_times[*]}" \
  -v dt="${client_downloads[*]}" -v tt="${client_tails[*]}" -v off="$offline_run" -v cb="$curl_best" \
  -v pb="$client_best" -v sb="$step_best" -v idle="$idle_rss" -v peak="$peak_rss" 'BEGIN {
  printf "files                      %d (%.1f MB)\n", files, bytes / 1e6
  printf "curl, %d runs (s)           %s\n", runs, ct
  printf "client offline run (s)     %s\n", off
  printf "client download phase (s)  %s\n", dt
  printf "client patch minus offline %s\n", pt
  printf "client confirm to scripts  %s\n", tt
  printf "median: curl %.3f s (%.1f MB/s), client downloads %.3f s (%.1f MB/s), patch step %.3f s\n", cb,
    bytes / 1e6 / cb, pb, bytes / 1e6 / pb, sb
  printf "ratio client/curl          %.2f (goal <= 1.0)\n", pb / cb
  printf "peak RSS: idle %.1f MB, patching %.1f MB, above idle %.1f MB (goal < 64)\n", idle / 1024,
    peak / 1024, (peak - idle) / 1024
}'
