#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 (make serve).

    serve.py SITE_DIR PORT
"""
import errno
import functools
import http.server
import sys


def main() -> int:
    if len(sys.argv) != 3 or not sys.argv[2].isdigit() or not 1 <= int(sys.argv[2]) <= 65535:
        print("usage: serve.py SITE_DIR PORT (a port from 1 to 65535)", file=sys.stderr)
        return 2
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print(f"port {port} is in use; try make serve PORT={port + 1}", file=sys.stderr)
        else:
            print(f"cannot serve on port {port}: {error.strerror}", file=sys.stderr)
        return 1
    print(f"Serving {site} on http://127.0.0.1:{port}/ (Ctrl+C ends it)", flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
