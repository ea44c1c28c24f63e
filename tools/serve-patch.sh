#!/usr/bin/env bash
# Serves a patch server tree with nginx on a loopback port until interrupted.
# usage: serve-patch.sh DIR [--port N]
# Prints the server's address (http://127.0.0.1:PORT) on a line of its own once nginx answers, then
# serves until SIGINT or SIGTERM. nginx runs with its own configuration, logs and temporary files in a
# temporary folder, which is removed on exit.
set -euo pipefail

usage() {
  echo "usage: serve-patch.sh DIR [--port N]" >&2
  exit 2
}

[ $# -ge 1 ] || usage
root=$(cd "$1" && pwd) || usage
shift
port=""
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] || usage
      port=$2
      shift 2
      ;;
    *) usage ;;
  esac
done
if [ -z "$port" ]; then
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
fi
[[ "$port" =~ ^[0-9]+$ ]] || usage

temp=$(mktemp -d "${TMPDIR:-/tmp}/serve-patch-XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$temp"
}
trap cleanup EXIT
trap 'exit 0' INT TERM

quote() {
  local s=${1//\\/\\\\}
  printf '"%s"' "${s//\"/\\\"}"
}

cat >"$temp/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $(quote "$temp/nginx.pid");
error_log $(quote "$temp/error.log");
events { worker_connections 256; }
http {
  access_log $(quote "$temp/access.log");
  client_body_temp_path $(quote "$temp/client_body");
  proxy_temp_path $(quote "$temp/proxy");
  fastcgi_temp_path $(quote "$temp/fastcgi");
  uwsgi_temp_path $(quote "$temp/uwsgi");
  scgi_temp_path $(quote "$temp/scgi");
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:$port;
    root $(quote "$root");
  }
}
CONF

nginx -p "$temp/" -c "$temp/nginx.conf" -e "$temp/error.log" &
pid=$!
for _ in $(seq 1 200); do
  if ! kill -0 "$pid" 2>/dev/null; then
    pid=""
    echo "serve-patch.sh: nginx did not start:" >&2
    cat "$temp/error.log" >&2 || true
    exit 1
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "http://127.0.0.1:$port"
    wait "$pid" || true
    pid=""
    exit 0
  fi
  sleep 0.05
done
echo "serve-patch.sh: nginx did not answer on port $port" >&2
exit 1
