#!/bin/bash
# How the screen is shown on X servers of each kind. On a 24-bit screen
# into shared memory of the program's own; without MIT-SHM into SDL's
# window surface, the same logo; on a 16-bit screen through a converting
# copy into that surface, the logo within the rounding to 5 or 6 bits a
# colour. A 30-bit screen's pixels are none SDL can take as shared memory:
# the program draws through SDL's OpenGL framebuffer instead, the logo as
# on a 24-bit screen (within one level, the rounding through ten bits a
# colour), and the key, the board and QUIT work there. An 8-bit screen it
# cannot use at all: one line saying so, status 1.
source "$(dirname "$0")/window_lib.sh"

stop_xvfb() {
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
}
# How the run said it shows the screen (KWAD_SDL_STATS).
renderer() { awk '$1 == "renderer" {print $2; exit}' "$WORK/stats-$1"; }

start_xvfb 24
start_kwad "$(make_data)" KWAD_SDL_STATS="$WORK/stats-24"
wait_window
wait_logo logo24
kill -TERM "$KWAD_PID"
wait_exit 10
stop_xvfb
[ "$(renderer 24)" = shared-memory ] ||
  fail "a 24-bit screen drawn by $(renderer 24), not into shared memory of its own"

# The logo on a screen NAME of Xvfb's ARGS, drawn by RENDERER, as on the
# 24-bit screen within TOLERANCE levels a colour.
#   logo_by NAME RENDERER TOLERANCE ARG...
logo_by() {
  local name=$1 want=$2 tolerance=$3
  shift 3
  start_xvfb "$@"
  start_kwad "$(make_data)" KWAD_SDL_STATS="$WORK/stats-$name"
  wait_window
  wait_logo "logo-$name"
  kill -TERM "$KWAD_PID"
  wait_exit 10
  stop_xvfb
  [ "$(renderer "$name")" = "$want" ] || fail "the $name screen drawn by $(renderer "$name"), not $want"
  "$PROBE" same "$WORK/logo24.ppm" "$WORK/logo-$name.ppm" 0 0 319 199 "$tolerance" ||
    fail "the logo on the $name screen differs from the 24-bit one"
}
logo_by no-shm surface 0 24 1280x1024 -extension MIT-SHM
logo_by 16-bit surface 8 16

start_xvfb 30
start_kwad "$(make_data)" KWAD_SDL_STATS="$WORK/stats-30"
wait_window
wait_logo logo30
[ "$(renderer 30)" = framebuffer-texture ] || fail "a 30-bit screen drawn by $(renderer 30)"
"$PROBE" same "$WORK/logo24.ppm" "$WORK/logo30.ppm" 0 0 319 199 1 ||
  fail "the logo on the 30-bit screen differs from the 24-bit one"
press_key space
wait_board board30
click_screen 300 6  # QUIT
wait_exit 20
[ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC on the 30-bit screen"
stop_xvfb

start_xvfb 8
start_kwad "$(make_data)"
wait_exit 30
cat "$WORK/kwad.err"
[ "$KWAD_RC" -eq 1 ] || fail "exit status $KWAD_RC on an 8-bit screen, not 1"
[ "$(wc -l <"$WORK/kwad.err")" -eq 1 ] || fail "not one line on an 8-bit screen"
grep -q "the display's screen cannot be used: SDL cannot draw into its windows of 8-bit" \
  "$WORK/kwad.err" || fail "the line does not say the screen cannot be used"
echo "ok"
