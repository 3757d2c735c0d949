#!/bin/bash
# F11 where no window manager grants fullscreen (a bare X server): the
# window keeps its size, and the picture keeps following that real size, so
# the whole screen shows, the arrow is drawn under the mouse and clicks land
# on the cells under it. F11 again goes back.
source "$(dirname "$0")/window_lib.sh"

start_xvfb
start_kwad "$(make_data)"
wait_window
wait_logo logo
press_key space
wait_board before

title_shown() { "$PROBE" white "$WORK/$1.ppm" 0 0 319 11; }
for round in on off; do
  press_key F11
  # Nothing grants the request, so the window stays as it is; each read of
  # its geometry below is the real one.
  read_geometry "$WID" || fail "the window went away"
  [ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 960 ] || fail "window ${WIDTH}x${HEIGHT} after F11 ($round)"
  wait_play_loop "$round"  # the arrow where the mouse is, read through the real size
  board_full "$round" || fail "the board does not fill the window after F11 ($round)"
  title_shown "$round" || fail "the title bar is cut off after F11 ($round)"
  "$PROBE" same "$WORK/before.ppm" "$WORK/$round.ppm" 0 12 319 191 ||
    fail "the board looks different after F11 ($round)"
done

# A click in the (still) fullscreen state lands on its cell.
press_key F11
wait_play_loop full
read -r c r _ < <("$PROBE" pair "$WORK/full.ppm") || fail "no pair to click"
click_cell "$c" "$r"
wait_status_change full full-after
wait_play_loop full-after
kill -TERM "$KWAD_PID"
wait_exit 10
[ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC"
echo "ok"
