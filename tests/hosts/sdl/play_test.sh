#!/bin/bash
# The real program in a window: a key cuts the logo short, a click on a
# block of a same-coloured pair removes the group and updates the status
# bar, and QUIT ends the run with status 0. Between actions the pointer is
# parked off every compared rectangle, and each next action waits for the
# play loop to show the pointer again.
source "$(dirname "$0")/window_lib.sh"

start_xvfb
start_kwad "$(make_data)"
wait_window
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 960 ] || fail "first window ${WIDTH}x${HEIGHT}, not 1280x960"

wait_logo logo
press_key space
wait_board before
read -r c r c2 r2 < <("$PROBE" pair "$WORK/before.ppm") || fail "no pair to click"
echo "clicking cell $c,$r (same colour as $c2,$r2)"
"$PROBE" grid "$WORK/before.ppm"

click_cell "$c" "$r"
wait_status_change before after
wait_play_loop after
"$PROBE" grid "$WORK/after.ppm"

cell_box() { echo $((20 * ($1 - 1) + 1)) $((18 * ($2 - 1) + 12)) $((20 * $1)) $((18 * $2 + 11)); }
if [ "$r" -eq 1 ]; then
  # The topmost pair: nothing above falls into it, so both cells are now other.
  for cell in "$c $r" "$c2 $r2"; do
    # shellcheck disable=SC2046,SC2086
    if "$PROBE" same "$WORK/before.ppm" "$WORK/after.ppm" $(cell_box $cell); then
      fail "cell $cell did not change"
    fi
  done
else
  "$PROBE" same "$WORK/before.ppm" "$WORK/after.ppm" 1 12 320 191 && fail "the board did not change"
fi

# A wide window: the screen sits in a 4:3 rectangle with bars left and
# right, and clicks still land on the cells under the pointer.
xdotool windowsize "$WID" 1000 600
deadline=$((SECONDS + 30))
until read_geometry "$WID" && [ "$WIDTH" -eq 1000 ] && [ "$HEIGHT" -eq 600 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the window did not resize to 1000x600"
  sleep 0.1
done
# The parked arrow read back through the new letterbox: the program has
# drawn a frame at the new size.
wait_play_loop wide
"$PROBE" grid "$WORK/wide.ppm" | grep -q '[?]' && fail "the letterboxed screen does not read back"
"$PROBE" same "$WORK/after.ppm" "$WORK/wide.ppm" 0 12 319 191 ||
  fail "the board looks different in the resized window"
if read -r c r _ < <("$PROBE" pair "$WORK/wide.ppm"); then
  click_cell "$c" "$r"
  wait_status_change wide wide-after
  wait_play_loop wide-after
fi

# A window between 1x and 2x, one or two window pixels a screen pixel: the
# screen reads back exactly as it was, the parked arrow and all.
last=wide
[ -e "$WORK/wide-after.ppm" ] && last=wide-after
xdotool windowsize "$WID" 333 249
deadline=$((SECONDS + 30))
until read_geometry "$WID" && [ "$WIDTH" -eq 333 ] && [ "$HEIGHT" -eq 249 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the window did not resize to 333x249"
  sleep 0.1
done
wait_play_loop small
"$PROBE" same "$WORK/$last.ppm" "$WORK/small.ppm" 0 0 319 199 ||
  fail "the screen reads back differently at 333x249"

click_screen 300 6  # QUIT
wait_exit 20
[ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC after QUIT"
echo "ok"
