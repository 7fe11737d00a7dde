#!/usr/bin/env bash
# Serves the browser build (build/web/, made by scripts/web.sh) on this machine only:
#   scripts/serve_web.sh [PORT]          http://127.0.0.1:PORT/ (default 8080)
# To play on a phone on the same network, see the README (it binds the LAN address instead).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
bind=${CS_WEB_BIND:-127.0.0.1}
if [ ! -f build/web/index.html ]; then
  echo "no build/web/index.html: run scripts/web.sh first" >&2
  exit 1
fi
echo "CanalSweep: http://$bind:$port/"
exec python3 - "$bind" "$port" build/web <<'PY'
import functools, http.server, sys
bind, port, root = sys.argv[1], int(sys.argv[2]), sys.argv[3]
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}
handler = functools.partial(Handler, directory=root)
http.server.ThreadingHTTPServer((bind, port), handler).serve_forever()
PY
