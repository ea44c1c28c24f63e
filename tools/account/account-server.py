"""A loopback account server for tests and the demo: the five account endpoints under a base path, with
its accounts and SMS codes in SQLite. Prints its port, then serves until killed.

    account-server.py [--db FILE] [--port N] [--base /api/] [--test-controls]

Endpoints (below the base):
    POST sms/generate        {"mobile", "purpose"}                       -> {}  (1002 after 5 codes a minute)
    GET  sms/validate        ?mobile=&smscode=                            -> {}  (1004 wrong, 1005 expired)
    POST accounts/password   {"acctype","accid","smscode","password"}     -> {}
    POST accounts/bind       {"acctype","openid","mobile","smscode","token"[,"uid"]} -> {"mobile","openid"}
    POST accounts            {"acctype","accid", "password"|"smscode"|"token"} -> {"openid","accid","token","acctype"}
An open-token login answers with the account's own type and id and a fresh token; the old one stops working.
Errors are {"error": {"code": ..., "message": ...}} with status 200; a request that is not HTTP the server
can read (bad Content-Length, a body over 64 KiB, a body that is not a JSON object) gets status 400.

Passwords are kept as salted PBKDF2-SHA256 hashes and tokens as SHA-256 hashes, compared in constant time.
An SMS code is used up by the request it completes (a validation leaves it for that request), ends after
five minutes (1005) and after five wrong tries (1006); five wrong passwords for one account within five
minutes refuse its password logins for the rest of those minutes (1002).

Test controls, only with --test-controls (they reveal codes and request bodies):
    GET  /__sms/<mobile>      the last code sent to that number
    GET  /__requests          every request so far as JSON (method, path, query, content_type, body)
    GET  /__clear             forgets the recorded requests and faults
    GET  /__expire/<openid>   the account's token counts as expired (454)
    GET  /__channel/<acctype>/<openid>/<token>  learns (or renews) the account a partner channel logged in,
                              as the channel's own login would: a bind may then name it by open id and token
    GET  /__fault/<mode>/<path>  the next request of <path> (below the base) gets <mode>: "garbage",
                              "empty", "status-<code>", "stall" or "reply-<urlencoded body>"
"""
import argparse
import hashlib
import hmac
import json
import os
import secrets
import sqlite3
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--db", default=":memory:")
parser.add_argument("--port", type=int, default=0)
parser.add_argument("--base", default="/api/")
parser.add_argument("--test-controls", action="store_true")
args = parser.parse_args()

CODE_LIFETIME = 300
CODE_TRIES = 5
PASSWORD_TRIES = 5
PASSWORD_WINDOW = 300
PBKDF2_ROUNDS = 200000
MAX_BODY = 64 * 1024

lock = threading.Lock()
if args.db != ":memory:":
    # Owner-only from its first byte: it holds password hashes and live codes.
    os.close(os.open(args.db, os.O_CREAT | os.O_RDWR, 0o600))
db = sqlite3.connect(args.db, check_same_thread=False)
db.executescript("""
CREATE TABLE IF NOT EXISTS accounts (openid TEXT PRIMARY KEY, acctype TEXT, accid TEXT, password TEXT,
                                     token TEXT, expired INTEGER DEFAULT 0, uid TEXT);
CREATE TABLE IF NOT EXISTS sms (mobile TEXT, code TEXT, purpose TEXT, sent REAL, tries INTEGER DEFAULT 0);
CREATE TABLE IF NOT EXISTS password_failures (openid TEXT, at REAL);
""")
db.commit()
requests_seen = []
faults = {}


class Fail(Exception):
    def __init__(self, code, message, keep=False):
        # keep: what the request changed (a counted try) is stored although it failed.
        self.code, self.message, self.keep = code, message, keep


class BadRequest(Exception):
    pass


def hash_password(password, salt=None, rounds=PBKDF2_ROUNDS):
    salt = salt if salt is not None else secrets.token_bytes(16)
    digest = hashlib.pbkdf2_hmac("sha256", password.encode(), salt, rounds)
    return "pbkdf2-sha256$%d$%s$%s" % (rounds, salt.hex(), digest.hex())


def password_matches(stored, password):
    try:
        kind, rounds, salt, _ = (stored or "").split("$")
        if kind != "pbkdf2-sha256":
            return False
        return hmac.compare_digest(hash_password(password, bytes.fromhex(salt), int(rounds)), stored)
    except ValueError:
        return False


def hash_token(token):
    return hashlib.sha256(token.encode()).hexdigest()


def need(body, *keys):
    for key in keys:
        if not isinstance(body.get(key), str) or body[key] == "":
            raise Fail(100, "missing " + key)


def check_code(mobile, code, use=True):
    """The number's newest code: used up when `use`, counted as a try when wrong. A spent code stays as an
    empty row, so it still counts towards the sending limit."""
    row = db.execute("SELECT rowid, code, sent, tries FROM sms WHERE mobile=? ORDER BY rowid DESC LIMIT 1",
                     (mobile,)).fetchone()
    if row is None or not row[1]:
        raise Fail(1004, "code does not match")
    rowid, stored, sent, tries = row
    if time.time() - sent > CODE_LIFETIME:
        db.execute("UPDATE sms SET code='' WHERE rowid=?", (rowid,))
        raise Fail(1005, "code expired", keep=True)
    if not hmac.compare_digest(stored.encode(), code.encode()):
        if tries + 1 >= CODE_TRIES:
            db.execute("UPDATE sms SET code='', tries=? WHERE rowid=?", (tries + 1, rowid))
            raise Fail(1006, "too many tries", keep=True)
        db.execute("UPDATE sms SET tries=? WHERE rowid=?", (tries + 1, rowid))
        raise Fail(1004, "code does not match", keep=True)
    if use:
        db.execute("UPDATE sms SET code='' WHERE rowid=?", (rowid,))


def account_by(acctype, accid):
    return db.execute("SELECT openid, acctype, accid, password, token, expired FROM accounts WHERE acctype=? AND accid=?",
                      (acctype, accid)).fetchone()


def issue(openid):
    token = secrets.token_hex(16)
    db.execute("UPDATE accounts SET token=?, expired=0 WHERE openid=?", (hash_token(token), openid))
    row = db.execute("SELECT openid, accid, acctype FROM accounts WHERE openid=?", (openid,)).fetchone()
    return {"openid": row[0], "accid": row[1], "token": token, "acctype": row[2]}


def create(acctype, accid, password=None):
    openid = secrets.token_hex(8)
    db.execute("INSERT INTO accounts (openid, acctype, accid, password, token) VALUES (?, ?, ?, ?, '')",
               (openid, acctype, accid, hash_password(password) if password else None))
    return openid


def sms_generate(body, query):
    need(body, "mobile", "purpose")
    recent = db.execute("SELECT COUNT(*) FROM sms WHERE mobile=? AND sent>?", (body["mobile"], time.time() - 60)).fetchone()[0]
    if recent >= 5:
        raise Fail(1002, "too many codes")
    code = "%04d" % secrets.randbelow(10000)
    db.execute("INSERT INTO sms (mobile, code, purpose, sent) VALUES (?, ?, ?, ?)", (body["mobile"], code, body["purpose"], time.time()))
    return {}


def sms_validate(body, query):
    need(query, "mobile", "smscode")
    # Checked for the request that follows, which uses it up.
    check_code(query["mobile"], query["smscode"], use=False)
    return {}


def set_password(body, query):
    need(body, "acctype", "accid", "smscode", "password")
    check_code(body["accid"], body["smscode"])
    row = account_by("phone_number", body["accid"])
    if row is None:
        raise Fail(455, "no such account")
    db.execute("UPDATE accounts SET password=? WHERE openid=?", (hash_password(body["password"]), row[0]))
    db.execute("DELETE FROM password_failures WHERE openid=?", (row[0],))
    return {}


def check_token(openid, token):
    row = db.execute("SELECT token, expired FROM accounts WHERE openid=?", (openid,)).fetchone()
    if row is None or not row[0] or not hmac.compare_digest(row[0], hash_token(token)):
        raise Fail(452, "invalid token")
    if row[1]:
        raise Fail(454, "token expired")


def check_password(openid, stored, password):
    now = time.time()
    db.execute("DELETE FROM password_failures WHERE at<?", (now - PASSWORD_WINDOW,))
    failures = db.execute("SELECT COUNT(*) FROM password_failures WHERE openid=?", (openid,)).fetchone()[0]
    if failures >= PASSWORD_TRIES:
        raise Fail(1002, "too many wrong passwords", keep=True)
    if not password_matches(stored, password):
        db.execute("INSERT INTO password_failures VALUES (?, ?)", (openid, now))
        raise Fail(1011, "wrong password", keep=True)
    db.execute("DELETE FROM password_failures WHERE openid=?", (openid,))


def bind(body, query):
    need(body, "acctype", "openid", "mobile", "smscode", "token")
    check_token(body["openid"], body["token"])
    # A guest binds as "device_id", a channel account as its channel.
    kind = db.execute("SELECT acctype FROM accounts WHERE openid=?", (body["openid"],)).fetchone()[0]
    if kind != body["acctype"]:
        raise Fail(455, "account is not of type " + body["acctype"])
    check_code(body["mobile"], body["smscode"])
    if account_by("phone_number", body["mobile"]) is not None:
        raise Fail(456, "already bound")
    db.execute("UPDATE accounts SET acctype='phone_number', accid=?, uid=? WHERE openid=?",
               (body["mobile"], body.get("uid"), body["openid"]))
    return {"mobile": body["mobile"], "openid": body["openid"]}


def login(body, query):
    need(body, "acctype", "accid")
    kind, accid = body["acctype"], body["accid"]
    if kind == "device_id":
        row = account_by("device_id", accid)
        return issue(row[0] if row else create("device_id", accid))
    if kind == "phone_number":
        row = account_by("phone_number", accid)
        if "smscode" in body:
            need(body, "smscode")
            check_code(accid, body["smscode"])
            return issue(row[0] if row else create("phone_number", accid))
        need(body, "password")
        if row is None:
            raise Fail(455, "no such account")
        check_password(row[0], row[3], body["password"])
        return issue(row[0])
    if kind == "open_token":
        need(body, "token")
        check_token(accid, body["token"])
        return issue(accid)
    raise Fail(100, "unknown account type")


routes = {("POST", "sms/generate"): sms_generate, ("GET", "sms/validate"): sms_validate,
          ("POST", "accounts/password"): set_password, ("POST", "accounts/bind"): bind,
          ("POST", "accounts"): login}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def reply(self, code, body, kind="application/json"):
        data = body if isinstance(body, bytes) else json.dumps(body, ensure_ascii=False).encode()
        self.send_response(code)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        self.close_connection = True

    def control(self, path):
        parts = path.split("/", 3)
        if parts[1] == "__sms":
            row = db.execute("SELECT code FROM sms WHERE mobile=? ORDER BY rowid DESC LIMIT 1", (parts[2],)).fetchone()
            return self.reply(200, (row[0] if row else "").encode(), "text/plain")
        if parts[1] == "__requests":
            return self.reply(200, requests_seen)
        if parts[1] == "__clear":
            requests_seen.clear()
            faults.clear()
            return self.reply(200, b"ok", "text/plain")
        if parts[1] == "__expire":
            db.execute("UPDATE accounts SET expired=1 WHERE openid=?", (parts[2],))
            db.commit()
            return self.reply(200, b"ok", "text/plain")
        if parts[1] == "__channel" and len(parts) == 4 and parts[3].count("/") == 1:
            openid, token = parts[3].split("/")
            db.execute("INSERT OR REPLACE INTO accounts (openid, acctype, accid, token) VALUES (?, ?, ?, ?)",
                       (openid, parts[2], openid, hash_token(token)))
            db.commit()
            return self.reply(200, b"ok", "text/plain")
        if parts[1] == "__fault":
            faults[parts[3]] = parts[2]
            return self.reply(200, b"ok", "text/plain")
        self.reply(404, b"unknown control", "text/plain")

    def read_body(self):
        text = self.headers.get("Content-Length", "0").strip()
        if not text.isdigit() or int(text) > MAX_BODY:
            raise BadRequest("bad Content-Length")
        length = int(text)
        raw = self.rfile.read(length) if length else b""
        if len(raw) != length:
            raise BadRequest("body shorter than its Content-Length")
        return raw

    def handle_any(self, method):
        try:
            self.serve(method)
        except BadRequest as bad:
            self.reply(400, {"error": {"code": 100, "message": str(bad)}})
        except Exception as error:
            with lock:
                db.rollback()
            self.reply(500, {"error": {"code": 100, "message": type(error).__name__}})

    def serve(self, method):
        url = urllib.parse.urlsplit(self.path)
        raw = self.read_body()
        with lock:
            if args.test_controls and url.path.startswith("/__"):
                return self.control(url.path)
            if args.test_controls:
                requests_seen.append({"method": method, "path": url.path, "query": url.query,
                                      "content_type": self.headers.get("Content-Type", ""),
                                      "body": raw.decode("utf-8", "replace")})
            rel = url.path[len(args.base):] if url.path.startswith(args.base) else None
            fault = faults.pop(rel, None)
        if fault == "stall":
            time.sleep(600)
            return
        if fault == "garbage":
            return self.reply(200, b"\x00{not json", "application/octet-stream")
        if fault == "empty":
            return self.reply(200, b"")
        if fault and fault.startswith("status-"):
            return self.reply(int(fault[7:]), {"error": {"code": "1011", "message": "ignored"}})
        if fault and fault.startswith("reply-"):
            return self.reply(200, urllib.parse.unquote(fault[6:]).encode())
        handler = routes.get((method, rel))
        if handler is None:
            return self.reply(404, b"no such endpoint", "text/plain")
        try:
            body = json.loads(raw.decode("utf-8")) if method == "POST" else {}
        except ValueError:
            raise BadRequest("body is not JSON")
        if not isinstance(body, dict):
            raise BadRequest("body is not a JSON object")
        query = {k: v[0] for k, v in urllib.parse.parse_qs(url.query).items()}
        with lock:
            try:
                result = handler(body, query)
                db.commit()
            except Fail as f:
                db.commit() if f.keep else db.rollback()
                return self.reply(200, {"error": {"code": f.code, "message": f.message}})
        self.reply(200, result)

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")


server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
