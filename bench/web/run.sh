#!/bin/sh
# bench/web/run.sh [WEB_DIR]: the web build's figures in headless Chromium
# (page_figures.py), for the site make web builds (default build/web).
# Debian's python3-websockets is only importable by Debian's Python.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
web_dir=${1:-$here/../../build/web}
if [ ! -f "$web_dir/kwad.wasm" ]; then
  echo "bench/web/run.sh: no web build in $web_dir (make web)" >&2
  exit 2
fi
exec /usr/bin/python3 "$here/page_figures.py" "$web_dir"
