#!/bin/bash
# The speaker device exists only around a tone: none at rest, opened for the
# click's tone, closed again after a second of silence (one thread left).
# Ctrl+M mutes (the title says so) and a click then opens nothing. Without a
# sound device the game plays on silently, saying so in one line.
source "$(dirname "$0")/window_lib.sh"

threads() { ls "/proc/$KWAD_PID/task" | wc -l; }
# Waits up to 30 s for the program to be down to its one thread.
wait_one_thread() {
  local deadline=$((SECONDS + 30))
  until [ "$(threads)" -eq 1 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "still $(threads) threads: $1"
    sleep 0.1
  done
}
click_a_pair() {
  read -r c r _ < <("$PROBE" pair "$WORK/$1.ppm") || fail "no pair to click"
  click_cell "$c" "$r"
  wait_status_change "$1" "$2"
  wait_play_loop "$2"
}

start_xvfb
start_kwad "$(make_data)" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/tone.raw"
wait_window
wait_logo logo
press_key space
wait_board before
[ "$(threads)" -eq 1 ] || fail "$(threads) threads at rest before any tone"
[ ! -e "$WORK/tone.raw" ] || fail "the sound device was opened before any tone"

click_a_pair before after
deadline=$((SECONDS + 30))
until "$PROBE" tone "$WORK/tone.raw" 48000 >/dev/null 2>&1; do
  [ "$SECONDS" -lt "$deadline" ] || fail "no tone captured"
  sleep 0.1
done
wait_one_thread "the sound device stays open after the tone"
bytes=$(stat -c %s "$WORK/tone.raw")

# Muted: the title says so, and a click opens no device.
park_pointer
xdotool key ctrl+m
deadline=$((SECONDS + 30))
until [ "$(xdotool getwindowname "$WID")" = "Rolo Plumo (muted)" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the title does not say muted: $(xdotool getwindowname "$WID")"
  sleep 0.1
done
click_a_pair after muted
[ "$(threads)" -eq 1 ] || fail "a muted click opened the sound device"
[ "$(stat -c %s "$WORK/tone.raw")" -eq "$bytes" ] || fail "a muted click was played"
park_pointer
xdotool key ctrl+m
deadline=$((SECONDS + 30))
until [ "$(xdotool getwindowname "$WID")" = "Rolo Plumo" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the title still says muted"
  sleep 0.1
done
kill -TERM "$KWAD_PID"
wait_exit 10
[ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC"

# No device to be had: ALSA asked for a card that does not exist.
start_kwad "$(make_data)" SDL_AUDIODRIVER=alsa AUDIODEV=hw:99,0
wait_window
wait_logo logo2
press_key space
wait_board board2
click_a_pair board2 silent1
click_a_pair silent1 silent2
kill -TERM "$KWAD_PID"
wait_exit 10
[ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC without a sound device"
grep -q "ALSA lib" "$WORK/kwad.err" && fail "ALSA's own messages reached stderr"
[ "$(grep -c "^kwad: no sound device" "$WORK/kwad.err")" -eq 1 ] ||
  fail "not exactly one line about the missing sound device"
echo "ok"
