#!/bin/bash
# At rest at the board the program sleeps while the mouse moves over the
# rest of the screen: the server would report every such move to a client
# that asked for the pointer's raw moves on the whole screen, as SDL does,
# and xdotool's relative moves are reported so. A move over the window ends
# the rest at once.
source "$(dirname "$0")/window_lib.sh"

# Room beside the window: it takes 1280 x 960 of the screen, in the middle.
start_xvfb 24 1600x1200
start_kwad "$(make_data)" KWAD_SDL_STATS="$WORK/stats"
wait_window
wait_logo logo
# The logo runs its six seconds: a key would cut it short, but bring the
# pump a second after it, which ends a rest as it is meant to.
park_pointer
wait_board board
[ "$Y" -ge 40 ] || fail "no room above the window (it is at y $Y)"

# The counts lines; the program writes none at rest, and one as a rest ends.
lines() { grep -c '^t_s' "$WORK/stats"; }

# The pointer leaving the window wakes the program (a line, or the next of
# its lines if it was not at rest); then it comes to rest.
#   wait_line_after N
wait_line_after() {
  for _ in $(seq 100); do
    [ "$(lines)" -gt "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
before=$(lines)
xdotool mousemove 20 20
wait_line_after "$before" || fail "no counts after the pointer left the window"
wait_rest "$WORK/stats" || fail "the program did not come to rest with the pointer off the window"
before=$(lines)
# 90 moves of 10 pixels along the top of the screen and back, 11 ms apart.
moves=()
for _ in $(seq 45); do moves+=(mousemove_relative 10 0 sleep 0.011); done
for _ in $(seq 45); do moves+=(mousemove_relative -- -10 0 sleep 0.011); done
xdotool "${moves[@]}"
kill -0 "$KWAD_PID" 2>/dev/null || fail "the program ended while the pointer moved off the window"
[ "$(lines)" -eq "$before" ] ||
  fail "moves off the window woke the program: $(($(lines) - before)) counts lines written"
echo "90 moves off the window: still at rest"

# The same kind of move over the window wakes it.
read -r x y < <(screen_at 160 100)
xdotool mousemove "$x" "$y" mousemove_relative 4 0
wait_line_after "$before" || fail "a move over the window did not end the rest"
echo "a move over the window ended the rest"

click_screen 300 6  # QUIT
wait_exit 20
[ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC"
echo "ok"
