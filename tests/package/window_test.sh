#!/bin/bash
# The packaged program, unpacked into a scratch root and started from an
# unrelated directory, finds the data packed beside it and plays; QUIT ends
# it with status 0, and the directory it started in stays empty.
#   window_test.sh PACKAGE_DIR PROBE DATA_DIR
set -euo pipefail
debs=("$1"/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one package in $1" >&2; exit 1; }
root=$(mktemp -d "${TMPDIR:-/tmp}/kwad-package-root.XXXXXX")
EXTRA_CLEANUP=$root
dpkg-deb -x "${debs[0]}" "$root" || { rm -rf "$root"; exit 1; }
set -- "$root/usr/bin/kwad" "$2" "$3"
source "$(dirname "$0")/../hosts/sdl/window_lib.sh"

play_from_empty_folder
echo "ok"
