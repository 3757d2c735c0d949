#!/bin/sh
# bench/run.sh BUILD_DIR: runs the game's benchmarks, then the real
# program's figures under Xvfb (bench/sdl/run.sh), then the web build's in
# headless Chromium (bench/web/run.sh) when make web has built build/web.
# Between them, what recording costs (bench/recording/run.sh) over a session
# of KWAD_RECORDING_SECONDS (120) of play.
# Extra arguments go to kwad_bench (e.g. --benchmark_filter=Redraw).
set -eu
if [ $# -lt 1 ]; then
  echo "usage: bench/run.sh BUILD_DIR [benchmark options]" >&2
  exit 2
fi
build_dir=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

"$build_dir/bench/kwad_bench" "$@"
bash "$here/sdl/run.sh" "$build_dir"
bash "$here/recording/run.sh" "$build_dir" "${KWAD_RECORDING_SECONDS:-120}"
if [ -f "$here/../build/web/kwad.wasm" ]; then
  sh "$here/web/run.sh" "$here/../build/web"
fi
