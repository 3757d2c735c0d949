#!/bin/bash
# The click tone, captured by SDL's disk audio driver (48000 Hz float32
# mono, as the host asks): one burst of 9000 Hz lasting one clock tick.
source "$(dirname "$0")/window_lib.sh"

start_xvfb
start_kwad "$(make_data)" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/tone.raw"
wait_window
wait_logo logo
press_key space
wait_board before
read -r c r _ < <("$PROBE" pair "$WORK/before.ppm") || fail "no pair to click"
click_cell "$c" "$r"
wait_status_change before after
# The disk driver writes the samples as they are played: wait until the
# whole burst is in the file before ending the run.
deadline=$((SECONDS + 30))
until "$PROBE" tone "$WORK/tone.raw" 48000 >/dev/null 2>&1; do
  [ "$SECONDS" -lt "$deadline" ] || { "$PROBE" tone "$WORK/tone.raw" 48000 || true; fail "no tone captured"; }
  sleep 0.1
done
kill -TERM "$KWAD_PID"
wait_exit 10
[ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC"
[ -s "$WORK/tone.raw" ] || fail "no audio was captured"
"$PROBE" tone "$WORK/tone.raw" 48000 || fail "the captured tone is wrong"
echo "ok"
