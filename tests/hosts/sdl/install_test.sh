#!/bin/bash
# The installed program finds its data when started elsewhere (from a menu,
# from a shell in the home directory), even after the whole prefix moved.
#   install_test.sh BUILD_DIR PROBE DATA_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kwad-sdl-prefix.XXXXXX")
EXTRA_CLEANUP=$prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { rm -rf "$prefix"; exit 1; }
set -- "$prefix/bin/kwad" "$2" "$3"
source "$(dirname "$0")/window_lib.sh"

for f in share/applications/rolo-plumo.desktop share/icons/hicolor/128x128/apps/rolo-plumo.png \
  share/rolo-plumo/RED.img share/rolo-plumo/system1.fnt; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
grep -q '^Exec=kwad$' "$prefix/share/applications/rolo-plumo.desktop" || fail "desktop entry"

play_from_empty_folder
echo "ok"
