#!/bin/bash
# Without a display the program says so in exactly one line, naming the
# display it tried or that none was set, and ends with status 1, rather than
# running in a window nobody can see. Nothing from the libraries it starts
# (the Wayland client's XDG_RUNTIME_DIR complaint among them) reaches stderr.
#   no_display_test.sh KWAD DATA_DIR
set -uo pipefail
kwad=$1
data=$2
err=$(mktemp "${TMPDIR:-/tmp}/kwad-sdl-nodisplay.XXXXXX")
trap 'rm -f "$err"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# run ENV-ARGS...: the program under `env ENV-ARGS`, its stderr in $err.
run() {
  (cd "$data" && exec env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$@" SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 timeout 30 "$kwad") 2>"$err"
  rc=$?
  cat "$err"
  [ "$rc" -eq 1 ] || fail "exit status $rc, not 1"
  [ "$(wc -l <"$err")" -eq 1 ] || fail "not exactly one line on stderr"
}

run -u DISPLAY
grep -q '^kwad: no display available: DISPLAY is not set' "$err" || fail "does not say DISPLAY is unset"

# A display number no X server here listens on (Xvfb -displayfd takes the lowest free ones).
n=4242
while [ -e "/tmp/.X11-unix/X$n" ] || grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix; do n=$((n + 1)); done
run DISPLAY=":$n"
grep -q "^kwad: no display available at DISPLAY=:$n" "$err" || fail "does not name DISPLAY=:$n"
echo "ok"
