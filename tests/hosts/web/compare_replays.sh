#!/bin/sh
# compare_replays.sh WEB_BUILD WORK: runs every tests/replay/*.script with the
# WebAssembly kwad-replay under Node, in a copy of data/ under WORK, and
# compares its output with the native run's .out. Screenshots need libpng,
# which the WebAssembly build lacks, so shot lines are left out (the line
# numbers in messages move up with them). Exits 1 when an output differs.
# ctest runs it (tests/hosts/web).
set -eu
build=$(cd "$1" && pwd)
work=$2
top=$(cd "$(dirname "$0")/../../.." && pwd)
tool=$build/tools/replay/kwad-replay.js
# emscripten 3.1.6 loads the .wasm with fetch when Node has one, which fails
# on a file path.
node_flags=""
if node --no-experimental-fetch -e "" 2>/dev/null; then node_flags=--no-experimental-fetch; fi

differ=0
for script in "$top"/tests/replay/*.script; do
  name=$(basename "$script" .script)
  dir=$work/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$top"/data/*.img "$top"/data/*.fnt "$dir"/
  grep -v '^[[:space:]]*shot[[:space:]]' "$script" > "$dir/$name.script" || true
  sed -n 's/^# test: delete //p' "$script" | while read -r file; do rm -f "$dir/$file"; done
  status=0
  (cd "$dir" && node $node_flags "$tool" "$name.script" > out.txt 2> err.txt) || status=$?
  if cmp -s "$dir/out.txt" "$top/tests/replay/$name.out"; then
    echo "same    $name (exit $status)"
  else
    echo "DIFFERS $name (exit $status)"
    diff "$dir/out.txt" "$top/tests/replay/$name.out" | head -5
    differ=1
  fi
done
exit $differ
