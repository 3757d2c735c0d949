#!/bin/bash
# make serve on a port another program holds: one line with a port to try,
# exit 1; on a free port it serves the site.
#   serve_test.sh SERVE_PY
set -uo pipefail
serve=$1
site=$(mktemp -d "${TMPDIR:-/tmp}/kwad-serve.XXXXXX")
holder_pid=""
server_pid=""
trap 'kill $holder_pid $server_pid 2>/dev/null; rm -rf "$site"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
echo "<title>kwad</title>" >"$site/index.html"

# A port of our own, held by a listening socket: its number comes back once it listens.
exec 3< <(exec python3 -c '
import signal, socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
print(s.getsockname()[1], flush=True)
signal.pause()')
holder_pid=$!
read -r port <&3 || fail "no port to hold"
err=$(python3 "$serve" "$site" "$port" 2>&1 >/dev/null)
rc=$?
[ "$rc" -eq 1 ] || fail "busy port: exit status $rc, not 1"
[ "$err" = "port $port is in use; try make serve PORT=$((port + 1))" ] || fail "busy port: said: $err"
kill "$holder_pid"
wait "$holder_pid" 2>/dev/null

# The same port, free now: the server says where it serves, then serves.
exec 4< <(exec python3 "$serve" "$site" "$port" 2>&1)
server_pid=$!
read -r line <&4 || fail "the server said nothing"
[ "$line" = "Serving $site on http://127.0.0.1:$port/ (Ctrl+C ends it)" ] || fail "the server said: $line"
page=$(python3 -c "import urllib.request; print(urllib.request.urlopen('http://127.0.0.1:$port/').read().decode())")
[ "$page" = "<title>kwad</title>" ] || fail "served: $page"
echo "ok"
