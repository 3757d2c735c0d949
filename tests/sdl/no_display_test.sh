#!/bin/bash
# Without a display the program says so in one line and ends with status 1,
# rather than running in a window nobody can see.
#   no_display_test.sh KWAD DATA_DIR
set -uo pipefail
kwad=$1
data=$2
err=$(mktemp "${TMPDIR:-/tmp}/kwad-sdl-nodisplay.XXXXXX")
trap 'rm -f "$err"' EXIT
(cd "$data" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=0 timeout 30 "$kwad") 2>"$err"
rc=$?
cat "$err"
[ "$rc" -eq 1 ] || { echo "FAIL: exit status $rc, not 1" >&2; exit 1; }
grep -q '^kwad: no display available (run it on a desktop, or set DISPLAY)' "$err" ||
  { echo "FAIL: no message saying there is no display" >&2; exit 1; }
echo "ok"
