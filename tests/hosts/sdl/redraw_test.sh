#!/bin/bash
# What the window loses comes back whole: after another window covered the
# board and went away (an expose: Xvfb keeps nothing behind a window), and
# after the window became shorter alone (its height changed, not its
# width), the screen reads back as before.
source "$(dirname "$0")/window_lib.sh"

start_xvfb
start_kwad "$(make_data)"
wait_window
wait_logo logo
press_key space
wait_board before

covered() { ! "$PROBE" same "$WORK/before.ppm" "$WORK/$1.ppm" 0 12 319 191; }
as_before() { "$PROBE" same "$WORK/before.ppm" "$WORK/$1.ppm" 0 0 319 199; }

# Another client over the middle of the board, then gone.
read -r ox oy < <(screen_at 100 60) || fail "no root position for the other window"
xmessage -geometry "400x300+$ox+$oy" "over the board" 2>/dev/null &
other=$!
wait_screen covered covered || fail "the other window did not show over the board"
kill "$other"
wait "$other" 2>/dev/null || true
wait_screen exposed as_before || fail "the board did not come back whole after the expose"

# The height alone: the picture is laid out again in a narrower 4:3 rectangle.
xdotool windowsize "$WID" "$WIDTH" 700
deadline=$((SECONDS + 30))
until read_geometry "$WID" && [ "$HEIGHT" -eq 700 ] && [ "$WIDTH" -eq 1280 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the window did not become 1280x700"
  sleep 0.1
done
wait_play_loop shorter
as_before shorter || fail "the board looks different in the shorter window"

click_screen 300 6  # QUIT
wait_exit 20
[ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC after QUIT"
echo "ok"
