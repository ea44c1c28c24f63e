"""Serves a folder over HTTP on a loopback port, with faults injected per path. Prints its port, then
serves until killed. Repeated slashes in a path count as one.

GET /__fault/<mode>/<times>/<path>   the next <times> requests of <path> (0: all) fail with <mode>:
                                     <code> (that status), reset, truncated (the file's length,
                                     half its bytes, then the end), stalled (half its bytes, then
                                     nothing), garbage or huge (a 200 reply of 1 GiB without a
                                     length, until the client hangs up)
GET /__hits/<path>                   how often <path> was requested
GET /__clear                         drops every fault and count
"""
import os
import re
import socket
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

root = os.path.realpath(sys.argv[1])
faults = {}
hits = {}
lock = threading.Lock()


def clean(path):
    return "/" + re.sub("/+", "/", path.split("?")[0]).strip("/")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def do_GET(self):
        path = clean(self.path)
        if path.startswith("/__fault/"):
            _, _, mode, times, rest = path.split("/", 4)
            with lock:
                faults["/" + rest] = [mode, int(times)]
            return self.reply(200, b"ok")
        if path.startswith("/__hits/"):
            with lock:
                return self.reply(200, str(hits.get(path[len("/__hits"):], 0)).encode())
        if path == "/__clear":
            with lock:
                faults.clear()
                hits.clear()
            return self.reply(200, b"ok")
        with lock:
            hits[path] = hits.get(path, 0) + 1
            fault = faults.get(path)
            mode = None
            if fault:
                mode = fault[0]
                if fault[1] > 0:
                    fault[1] -= 1
                    if fault[1] == 0:
                        del faults[path]
        if mode is None:
            return self.serve(path)
        if mode.isdigit():
            return self.reply(int(mode), b"error page")
        if mode == "reset":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
        elif mode in ("truncated", "stalled"):
            self.send_response(200)
            body = self.file_bytes(path) or bytes(20)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            if mode == "stalled":
                time.sleep(600)
            self.connection.shutdown(socket.SHUT_RDWR)
            self.close_connection = True
        elif mode == "garbage":
            self.reply(200, b"not the file you asked for")
        elif mode == "huge":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = bytes(65536)
            try:
                for _ in range(16384):
                    self.wfile.write(chunk)
            except OSError:
                pass
            self.close_connection = True

    def file_bytes(self, path):
        full = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            return None
        with open(full, "rb") as f:
            return f.read()

    def serve(self, path):
        body = self.file_bytes(path)
        if body is None:
            return self.reply(404, b"no such file")
        self.reply(200, body)


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
