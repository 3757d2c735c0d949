#!/bin/bash
# Under a click-to-focus window manager (openbox), with another window
# focused, one click on a block of a pair both brings the game to the front
# and removes the pair: the click that focuses the window is a move too.
source "$(dirname "$0")/window_lib.sh"

# A wider screen, so the other window stands left of the game, not over it.
start_xvfb 24 1600x1024
# Openbox as installed (click to focus, new windows focused), none of the
# user's settings.
HOME=$WORK XDG_CONFIG_HOME=$WORK/config openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
deadline=$((SECONDS + 30))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "openbox did not start"
  sleep 0.1
done
# Openbox announces itself before it has loaded its theme (slow the first
# time, while fontconfig builds its cache), and a window mapped meanwhile
# stays unmapped: its map request waits in openbox's queue until something
# else reaches openbox. So a window of ours is mapped first, while the root
# is poked for openbox to read on, until openbox shows it: from then on it
# takes each map as it comes.
xmessage -name kwad-wm-probe -geometry +0+0 "probe" 2>/dev/null &
probe=$!
until [ -n "$(xdotool search --onlyvisible --classname '^kwad-wm-probe$' 2>/dev/null)" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "openbox did not show a window"
  xprop -root -f KWAD_TEST_POKE 32c -set KWAD_TEST_POKE "$SECONDS"
  sleep 0.1
done
kill "$probe"
wait "$probe" 2>/dev/null || true
until [ -z "$(xdotool search --onlyvisible --classname '^kwad-wm-probe$' 2>/dev/null)" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the probe window did not go"
  sleep 0.1
done

start_kwad "$(make_data)"
wait_window
wait_logo logo
press_key space
wait_board before
read -r c r c2 r2 < <("$PROBE" pair "$WORK/before.ppm") || fail "no pair to click"
echo "clicking cell $c,$r (same colour as $c2,$r2)"

# Another client, which the window manager focuses as it maps.
xmessage -geometry +0+0 "another window" 2>/dev/null &
deadline=$((SECONDS + 30))
until other=$(xdotool search --onlyvisible --class '^Xmessage$' 2>/dev/null) &&
  [ -n "$other" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$other" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the other window did not get the focus"
  sleep 0.1
done
[ "$(xdotool getwindowfocus)" != "$WID" ] || fail "the game still has the keyboard focus"

click_cell "$c" "$r"
wait_screen after status_differs before || fail "the click that focused the game did not reach it"
"$PROBE" same "$WORK/before.ppm" "$WORK/after.ppm" 0 12 319 191 && fail "the board did not change"
[ "$(xdotool getactivewindow)" = "$WID" ] || fail "the click did not focus the game"

wait_play_loop after
click_screen 300 6  # QUIT
wait_exit 20
[ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC after QUIT"
echo "ok"
