#!/bin/bash
# Where no data can be found the program says where it looked, in one line,
# and ends with status 1 before any window opens, writing nothing where it
# was started. A copy of the program outside its build tree, with no install
# beside it, has nowhere to find data; the build's own program still finds
# the source tree's data from anywhere.
#   no_data_test.sh KWAD CONFIGURED_DATA_DIR
set -uo pipefail
kwad=$(realpath "$1")
configured=$2
if find "$configured" -maxdepth 1 -type f -iname '*.img' 2>/dev/null | grep -q .; then
  echo "skipped: the game is installed in $configured, so data is found there"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kwad-sdl-nodata.XXXXXX")
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)  # the program sees the path with links resolved
mkdir "$work/bin" "$work/empty"
cp "$kwad" "$work/bin/kwad"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Without a display, so a program that wrongly went on could open no window.
run() {
  (cd "$work/empty" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 timeout 30 "$1") >"$work/out" 2>"$work/err"
  rc=$?
  cat "$work/err"
}

run "$work/bin/kwad"
[ "$rc" -eq 1 ] || fail "exit status $rc, not 1"
expected="kwad: cannot find the game's data files (looked in $work/empty, $work/share/rolo-plumo, $configured)"
[ "$(cat "$work/err")" = "$expected" ] || fail "stderr is not the one line: $expected"
[ ! -s "$work/out" ] || fail "wrote to stdout"
[ -z "$(ls -A "$work/empty")" ] || fail "the program wrote into the directory it was started in"

run "$kwad"
grep -q "cannot find the game's data files" "$work/err" && fail "the build's program found no data"
grep -q '^kwad: no display available' "$work/err" || fail "the build's program did not get as far as the display"
[ -z "$(ls -A "$work/empty")" ] || fail "the build's program wrote into the directory it was started in"
echo "ok"
