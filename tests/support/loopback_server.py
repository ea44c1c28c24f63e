"""Loopback HTTP peer for the net tests. Prints its port, then serves until killed.

/echo...            200, the body is the request exactly as received
/status/<code>      that status with a short body
/flaky/<name>/<n>   500 until the n-th hit of <name>, then 200 "ok <hits>"
/hits/<name>        how often <name> was hit (flaky, stall and reset paths count)
/stall/<name>       never answers
/reset/<name>       resets the connection without an answer
/truncated          promises 100 bytes, sends 10 and closes
/bytes/<n>          n bytes 0, 1, 2, ... (mod 256)
/redirect/<n>       n redirects, then 200 "landed"
/png/<name>/<w>/<h> a w x h RGB PNG, pixel (x, y) = (x * 40, y * 40, 200) from the top row down
/pngclaim/<w>/<h>   a few bytes of PNG whose header claims w x h pixels
"""
import socket
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

def png(w, h, rows=None):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    if rows is None:
        rows = b"".join(b"\0" + bytes(v for x in range(w) for v in (x * 40, y * 40, 200)) for y in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


hits = {}
lock = threading.Lock()


def hit(name):
    with lock:
        hits[name] = hits.get(name, 0) + 1
        return hits[name]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body, content_type="text/plain"):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length else b""
        parts = self.path.split("?")[0].strip("/").split("/")
        kind = parts[0]
        if kind.startswith("echo"):
            raw = self.raw_requestline
            for name, value in self.headers.items():
                raw += f"{name}: {value}\r\n".encode("latin-1")
            self.reply(200, raw + b"\r\n" + body, "application/octet-stream")
        elif kind == "status":
            self.reply(int(parts[1]), b"error page " + parts[1].encode())
        elif kind == "flaky":
            n = hit(parts[1])
            if n < int(parts[2]):
                self.reply(500, b"not yet")
            else:
                self.reply(200, f"ok {n}".encode())
        elif kind == "hits":
            with lock:
                self.reply(200, str(hits.get(parts[1], 0)).encode())
        elif kind == "delay":
            time.sleep(int(parts[2]) / 1000)
            self.reply(200, f"ok {hit(parts[1])}".encode())
        elif kind == "stall":
            hit(parts[1])
            time.sleep(600)
        elif kind == "reset":
            hit(parts[1])
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
        elif kind == "truncated":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
            self.close_connection = True
        elif kind == "bytes":
            self.reply(200, bytes(i % 256 for i in range(int(parts[1]))), "application/octet-stream")
        elif kind == "png":
            hit(parts[1])
            self.reply(200, png(int(parts[2]), int(parts[3])), "image/png")
        elif kind == "pngclaim":
            self.reply(200, png(int(parts[1]), int(parts[2]), b"\0" * 64), "image/png")
        elif kind == "redirect":
            n = int(parts[1])
            if n == 0:
                self.reply(200, b"landed")
            else:
                self.send_response(302)
                self.send_header("Location", f"/redirect/{n - 1}")
                self.send_header("Content-Length", "0")
                self.end_headers()
        else:
            self.reply(404, b"no such path")

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
