#!/bin/bash
# A missing picture: the report goes to stderr and onto the screen in the
# host's console font, the program waits, and a key ends it with status 1.
source "$(dirname "$0")/window_lib.sh"

start_xvfb
start_kwad "$(make_data RED.img)"
wait_window
wait_logo logo
press_key space  # past the logo; the board needs the missing picture

for _ in $(seq 200); do
  grep -q "Hit any key to return to system" "$WORK/kwad.err" && break
  kill -0 "$KWAD_PID" 2>/dev/null || fail "the program ended without waiting for a key"
  sleep 0.1
done
grep -q "File not found in module KWAD     at address " "$WORK/kwad.err" ||
  fail "no report of the missing file on stderr"
# One line before the report names the file and the system's reason.
named=$(grep -n -x "kwad: RED.img: No such file or directory" "$WORK/kwad.err" | cut -d: -f1)
report=$(grep -n "File not found in module KWAD" "$WORK/kwad.err" | cut -d: -f1)
[ -n "$named" ] && [ "$named" -lt "$report" ] ||
  fail "no line naming RED.img before the report: $(cat "$WORK/kwad.err")"

# The report starts on the second text row (y 8..15) and goes on below.
report_shown() {
  "$PROBE" white "$WORK/$1.ppm" 0 8 319 15 && "$PROBE" white "$WORK/$1.ppm" 0 32 319 39
}
wait_screen report report_shown || fail "no report with its \"Hit any key\" line on the screen"
kill -0 "$KWAD_PID" 2>/dev/null || fail "the program did not wait for a key"

# Shift stores no key, so the report's keyboard read goes on waiting; a key
# that stores one ends it.
press_key shift
press_key space
wait_exit 10
[ "$KWAD_RC" -eq 1 ] || fail "exit status $KWAD_RC after the report, not 1"
echo "ok"
