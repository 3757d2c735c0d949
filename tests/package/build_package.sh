#!/bin/bash
# The Debian package of an already built tree, made afresh in OUT_DIR.
#   build_package.sh CPACK BUILD_DIR OUT_DIR
# Another test run of the same build may be making or reading it at the same
# time: CPack works in a scratch folder of its own beside OUT_DIR, and the
# finished package replaces the one before in a single rename, so a reader
# always finds one whole package there.
set -euo pipefail
cpack=$1
build=$2
out=$3
mkdir -p "$(dirname "$out")"
stage=$(mktemp -d "$out.XXXXXX")
trap 'rm -rf "$stage"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$stage"
debs=("$stage"/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: CPack made ${#debs[@]} packages" >&2; exit 1; }
name=$(basename "${debs[0]}")
mkdir -p "$out"
mv -f "${debs[0]}" "$out/$name"
# A package of another name (an older version) goes after the new one is there.
for deb in "$out"/*.deb; do
  [ "$(basename "$deb")" = "$name" ] || rm -f "$deb"
done
ls "$out"/*.deb
