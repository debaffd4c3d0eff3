#!/usr/bin/env python3
"""A local stand-in of the upload wizard's web service, for the tests.

    standin-service.py start DIR   serve in the background; DIR/hosts.txt
                                   names the three hosts ("upload A.B.C.D",
                                   "download ...", "website ..."), loopback
                                   addresses on port 80
    standin-service.py stop DIR    end the background service
    standin-service.py serve DIR   serve in the foreground

Replies: every query path of the wizard answers in the service's
"KEY::value::" format (see REPLIES); posts answer their marker words (see
POST_REPLIES) or "MIXresult::ok::"; any
other GET serves DIR/files/<path> with its Content-Length, or 404.

Log: DIR/requests.log holds one line per request, "N host METHOD target";
DIR/log/N.head the raw request line and headers, DIR/log/N.body the raw
body, DIR/log/N.fields the query and form fields in order ("query NAME=VALUE",
"form NAME=VALUE" with CR and LF written as \\r and \\n, "file FIELD NAME SIZE
SHA256").

Faults: DIR/faults.json, read at every request, maps a path (without its
query, one leading slash, e.g. "/upload/isuser.html") to any of
    {"status": 404 | 500, "drop": ["MIXuser::", ...], "delay": seconds,
     "reset": true, "truncate": bytes, "stall": seconds,
     "oversize": bytes, "reply": "text", "reset_after": bytes}
"reset" closes the connection with a reset before replying; "reset_after"
resets it once that many bytes of the request body have arrived; "truncate"
announces the whole body and sends only its first bytes; "stall" sends the
headers and half the body, then waits; "oversize" pads the reply to that size.
"""
import hashlib
import json
import os
import random
import signal
import socket
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote_to_bytes

ARTIST = ("MIXuser::Test Artist::MIXurl::http://website/artists/test::MIXcity::Leeds::MIXstate::::"
          "MIXcountry::UK::MIXpicture_name::test.jpg::MIXmyharbrel::1::")
REPLIES = {
    "/upload/cats.html": "MIXcats::1:Rock//2:House//3:Techno\r\n::",
    "/upload/isuser.html": "MIXresult::ok::" + ARTIST,
    "/upload/validate.html": "MIXresult::ok::",
    "/upload/getpassword.html": "MIXresult::ok::",
    "/upload/newuser.html": "MIXresult::ok::",
    "/upload/getartistinfo.html": "MIXresult::ok::" + ARTIST,
    "/upload/gettracknum.html": "MIXresult::3::",
    "/upload/getuploaddir.html": "MIXresult::/uploads/test/::",
    "/upload/getsonglist.html": "MIXsongs::First Song\t1.25\t0.5\nSecond Song\t0\t0\nThird Song\t0.5\t0\n::",
    "/upload/gettabinfo.html": "MIXtab::Home\r\n1\r\n::",
    "/upload/tabs.html": "MIXtabs::normal:Bio//list:Links//list:Gigs//normal:News\n::",
    "/upload/styles.html": ("MIXstyles::Midnight\tmidnight.bmp\nSunrise\tsunrise.bmp\nForest\tforest.bmp\n"
                            "Plain\tplain.bmp\n::"),
    "/upload/clearmyharbelslot.html": "MIXresult::ok::",
    "/FarsendVersion.txt": ("WIZARDversion::57::WIZARDfname::Farsend.pkw::"
                            "AppUpdateversion::5.0.17::AppUpdatefname::http://website/update.html::"),
}
# Posts whose reply carries a marker word; every other post of POSTS answers
# "MIXresult::ok::".
POST_REPLIES = {
    "/upload/getuserconfigurations.html": "slots\t3\nmegabytes\t2.5\nKORVEL_GETCONFIG_DONE\n",
    "/upload/clearmyharbrelpicture.html": "MYHARBREL_PICTURE_REMOVED",
    "/cgi-bin/gen_mykelt_data.pl": "MYHARBREL_COMPLETE",
}
POSTS = ["/cgi-bin/gen_mykelt_data.pl", "/upload/clearmyharbrelpicture.html", "/upload/getuserconfigurations.html",
         "/upload/getuserstatus.html", "/upload/newuser.html", "/upload/submittab.html",
         "/upload/upFlat.html", "/upload/upPic.html", "/upload/upRMF.html", "/upload/upRadio.html"]


def escape(value: bytes) -> str:
    return value.decode("latin-1").replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


def parse_multipart(body: bytes, content_type: str):
    """(kind, name, value-or-bytes, filename) for each part, in order."""
    marker = "boundary="
    if marker not in content_type:
        return []
    boundary = b"--" + content_type.split(marker, 1)[1].split(";")[0].strip().encode("latin-1")
    parts = []
    for chunk in body.split(boundary)[1:]:
        if chunk.startswith(b"--"):
            break
        chunk = chunk[2:] if chunk.startswith(b"\r\n") else chunk
        head, _, value = chunk.partition(b"\r\n\r\n")
        if value.endswith(b"\r\n"):
            value = value[:-2]
        name = filename = None
        for line in head.split(b"\r\n"):
            if line.lower().startswith(b"content-disposition:"):
                for item in line.split(b";"):
                    item = item.strip()
                    if item.startswith(b"name="):
                        name = item[5:].strip(b'"').decode("latin-1")
                    elif item.startswith(b"filename="):
                        filename = item[9:].strip(b'"').decode("latin-1")
        parts.append(("file" if filename is not None else "form", name, value, filename))
    return parts


class Service:
    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        self.count = 0
        os.makedirs(os.path.join(folder, "log"), exist_ok=True)
        os.makedirs(os.path.join(folder, "files"), exist_ok=True)

    def faults(self, path):
        try:
            with open(os.path.join(self.folder, "faults.json"), encoding="utf-8") as f:
                return json.load(f).get(path, {})
        except (OSError, ValueError):
            return {}

    def log(self, host, raw_head: bytes, body: bytes, fields):
        with self.lock:
            self.count += 1
            n = self.count
        base = os.path.join(self.folder, "log", "%04d" % n)
        with open(base + ".head", "wb") as f:
            f.write(raw_head)
        with open(base + ".body", "wb") as f:
            f.write(body)
        with open(base + ".fields", "w", encoding="latin-1", newline="\n") as f:
            for line in fields:
                f.write(line + "\n")
        line = raw_head.split(b"\r\n", 1)[0].decode("latin-1")
        with self.lock, open(os.path.join(self.folder, "requests.log"), "a", encoding="latin-1") as f:
            f.write("%04d %s %s\n" % (n, host, line))


def make_handler(service, host_name):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def handle_one(self):
            # The header lines as received (the parsed message would fold long ones).
            raw_head = (self.requestline + "\r\n").encode("latin-1") + b"".join(
                ("%s: %s\r\n" % (name, value)).encode("latin-1") for name, value in self.headers.raw_items()) + b"\r\n"
            length = min(int(self.headers.get("Content-Length", "0") or 0), 512 * 1024 * 1024)
            target = self.path
            path, _, query = target.partition("?")
            path = "/" + path.lstrip("/")
            fault = service.faults(path)
            if fault.get("reset_after") is not None:
                self.rfile.read(min(length, int(fault["reset_after"])))
                self.reset()
                return
            body = self.rfile.read(length) if length else b""
            fields = []
            for item in query.split("&"):
                if item:
                    name, _, value = item.partition("=")
                    fields.append("query %s=%s" % (escape(unquote_to_bytes(name)), escape(unquote_to_bytes(value))))
            for kind, name, value, filename in parse_multipart(body, self.headers.get("Content-Type", "")):
                if kind == "form":
                    fields.append("form %s=%s" % (name, escape(value)))
                else:
                    fields.append("file %s %s %d %s" % (name, filename, len(value), hashlib.sha256(value).hexdigest()))
            service.log(host_name, raw_head, body, fields)
            self.reply(path, fault)

        def reset(self):
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True

        def reply(self, path, fault):
            if fault.get("delay"):
                time.sleep(float(fault["delay"]))
            if fault.get("reset"):
                self.reset()
                return
            status = int(fault.get("status", 200))
            if status != 200:
                data = b"<html><body>Error %d</body></html>" % status
            elif "reply" in fault:
                data = fault["reply"].encode("latin-1")
            elif path in REPLIES:
                data = REPLIES[path].encode("latin-1")
            elif self.command == "POST" and path in POSTS:
                data = POST_REPLIES.get(path, "MIXresult::ok::").encode("latin-1")
            else:
                data = self.file_bytes(path)
                if data is None:
                    status, data = 404, b"<html><body>Not found</body></html>"
            for key in fault.get("drop", []):
                text = data.decode("latin-1")
                at = text.find(key)
                if at >= 0:
                    end = text.find("::", at + len(key))
                    text = text[:at] + (text[end + 2:] if end >= 0 else "")
                data = text.encode("latin-1")
            if fault.get("oversize"):
                data = data + b" " * max(0, int(fault["oversize"]) - len(data))
            self.send_response(status)
            self.send_header("Content-Type", "application/octet-stream" if path.lower().endswith(".pkw")
                             else "text/html")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Connection", "close")
            self.end_headers()
            if fault.get("truncate") is not None:
                self.wfile.write(data[:int(fault["truncate"])])
                self.wfile.flush()
                self.connection.shutdown(socket.SHUT_RDWR)
            elif fault.get("stall"):
                self.wfile.write(data[:len(data) // 2])
                self.wfile.flush()
                time.sleep(float(fault["stall"]))
            else:
                self.wfile.write(data)
            self.close_connection = True

        def file_bytes(self, path):
            root = os.path.realpath(os.path.join(service.folder, "files"))
            full = os.path.realpath(os.path.join(root, path.lstrip("/")))
            if not full.startswith(root + os.sep) or not os.path.isfile(full):
                return None
            with open(full, "rb") as f:
                return f.read()

        def do_GET(self):
            self.handle_one()

        def do_POST(self):
            self.handle_one()

    return Handler


def bind_servers(service):
    """Three servers on 127.x.y.1..3 port 80 (the posts always use port 80)."""
    for _ in range(50):
        net = "127.%d.%d." % (random.randint(20, 250), random.randint(1, 250))
        servers = []
        try:
            for i, name in enumerate(["upload", "download", "website"]):
                servers.append((name, ThreadingHTTPServer((net + str(i + 1), 80), make_handler(service, name))))
            return servers
        except OSError:
            for _, s in servers:
                s.server_close()
    raise SystemExit("stand-in: no loopback addresses free on port 80")


def serve(folder):
    service = Service(folder)
    servers = bind_servers(service)
    for name, server in servers:
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(os.path.join(folder, "hosts.txt.new"), "w") as f:
        for name, server in servers:
            f.write("%s %s\n" % (name, server.server_address[0]))
    os.replace(os.path.join(folder, "hosts.txt.new"), os.path.join(folder, "hosts.txt"))
    signal.signal(signal.SIGTERM, lambda *a: sys.exit(0))
    while True:
        time.sleep(3600)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop", "serve"):
        raise SystemExit(__doc__)
    command, folder = sys.argv[1], os.path.abspath(sys.argv[2])
    pid_file = os.path.join(folder, "pid")
    if command == "serve":
        serve(folder)
    elif command == "start":
        os.makedirs(folder, exist_ok=True)
        for name in ("hosts.txt", "requests.log", "faults.json"):
            if os.path.exists(os.path.join(folder, name)):
                os.remove(os.path.join(folder, name))
        pid = os.fork()
        if pid == 0:
            os.setsid()
            devnull = os.open(os.devnull, os.O_RDWR)
            for fd in (0, 1, 2):
                os.dup2(devnull, fd)
            serve(folder)
        with open(pid_file, "w") as f:
            f.write(str(pid))
        for _ in range(100):
            if os.path.exists(os.path.join(folder, "hosts.txt")):
                return
            time.sleep(0.05)
        raise SystemExit("stand-in: did not start")
    else:
        try:
            with open(pid_file) as f:
                os.kill(int(f.read()), signal.SIGTERM)
            os.remove(pid_file)
        except (OSError, ValueError):
            pass


if __name__ == "__main__":
    main()
