#!/usr/bin/env bash
# Serves the browser build (build/web/, made by scripts/web.sh) on this machine only:
#   scripts/serve_web.sh [PORT [FOLDER]]   http://127.0.0.1:PORT/ (default 8080; 0 picks a free
#                                          port, printed on the first line)
# To play on a phone on the same network, see the README (it binds the LAN address instead).
# Each file goes out as its precompressed .br or .gz copy where the browser accepts one, with
# Content-Encoding, Vary and a validator, so a revisit (or the offline copy's update check)
# costs a 304 for every unchanged file.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
root=${2:-build/web}
bind=${CS_WEB_BIND:-127.0.0.1}
if [ ! -f "$root/index.html" ]; then
  echo "no $root/index.html: run scripts/web.sh first" >&2
  exit 1
fi
exec /usr/bin/python3 -u - "$bind" "$port" "$root" <<'PY'
import email.utils, http.server, os, sys, urllib.parse

bind, port, root = sys.argv[1], int(sys.argv[2]), os.path.realpath(sys.argv[3])
types = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".png": "image/png",
         ".ico": "image/x-icon", ".json": "application/json"}

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def serve(self, body):
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if name.endswith("/"):
            name += "index.html"
        path = os.path.realpath(os.path.join(root, name.lstrip("/")))
        ext = os.path.splitext(path)[1]
        # Only files inside the folder, and never the compressed copies by their own names.
        if (not path.startswith(root + os.sep) or not os.path.isfile(path) or
                ext in (".gz", ".br")):
            self.send_error(404)
            return
        accepted = {p.split(";")[0].strip() for p in self.headers.get("Accept-Encoding", "").split(",")}
        send, encoding = path, None
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(path + suffix):
                send, encoding = path + suffix, enc
                break
        stat = os.stat(send)
        tag = '"%x-%x-%s"' % (int(stat.st_mtime_ns), stat.st_size, encoding or "id")
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", types.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        # The names do not change between builds, so every use asks whether the file did.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            with open(send, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def log_message(self, fmt, *args):
        if os.environ.get("CS_WEB_QUIET") != "1":
            super().log_message(fmt, *args)

server = http.server.ThreadingHTTPServer((bind, port), Handler)
print("CanalSweep: http://%s:%d/" % (bind, server.server_address[1]), flush=True)
server.serve_forever()
PY
