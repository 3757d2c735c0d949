#!/bin/bash
# The SDL host's waits on its own clock, in a window: keys typed ahead are
# read without a wait, and a tone that waits for another waits to the count
# where that one ends (kwad-sdl-timing, host_timing.cpp).
#   timing_test.sh KWAD PROBE DATA_DIR TIMING
source "$(dirname "$0")/window_lib.sh"
TIMING=$(realpath "$4")

start_xvfb
(cd "$WORK" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" timeout 60 "$TIMING") ||
  fail "kwad-sdl-timing: status $?"
echo "ok"
