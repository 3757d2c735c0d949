#!/bin/bash
# A session recorded in the window (kwad --record: groups, MIXUP, NEW,
# GOVER, a key in each of two pauses, closed at the end) and played back:
# the headless replay (kwad-replay --recording) ends on the very frame the
# window showed last, with the same board, and so does the window watching
# it (kwad --replay), whatever the viewer clicks there. Watching, Esc or a
# close ends the replay at once with status 0, and the title says it is a
# replay. Sessions ended by QUIT and by a fatal error replay to their own
# status, 0 and 1.
#   recording_test.sh KWAD PROBE DATA_DIR KWAD_REPLAY
source "$(dirname "$0")/window_lib.sh"
KWAD_REPLAY=$(realpath "$4")

REPLAY_TITLE='^Rolo Plumo \(replay\)$'
# How long the session stays on its last frame before the window is closed:
# the watched replay shows that frame as long, while the probe looks for it.
LAST_FRAME_S=3

# The check of wait_screen that screen NAME differs from BEFORE in the
# rectangle.
#   rect_differs NAME BEFORE x1 y1 x2 y2
rect_differs() { ! "$PROBE" same "$WORK/$2.ppm" "$WORK/$1.ppm" "${@:3}"; }

# A pair on screen BEFORE clicked, its score shown, and the play loop back
# with the pointer parked: screen AFTER.
click_a_pair() {
  read -r c r _ < <("$PROBE" pair "$WORK/$1.ppm") || fail "no pair to click on $1"
  click_cell "$c" "$r"
  wait_status_change "$1" "$2"
  wait_play_loop "$2"
}

# The board as the headless replay's dump has it (rows 1..10 from the top,
# columns 1..16), in the probe's letters.
dump_grid() {
  python3 -c '
import json, sys
letters = ".RBGY"
for row in json.load(sys.stdin)["board"]:
    print("".join(letters[cell] for cell in row))' <"$1"
}

start_xvfb
data=$(make_data)

# ---- The session, recorded ----
start_kwad "$data" -- --record "$WORK/session.rec"
wait_window
wait_logo logo
press_key space  # a key cuts the logo's pause short
wait_board board1
click_a_pair board1 moved1

click_screen 265 6  # MIXUP: every block re-rolled, cell by cell; the button goes
wait_screen mixed rect_differs moved1 245 2 263 9 || fail "MIXUP did not go"
wait_play_loop mixed
click_a_pair mixed moved2

click_screen 225 6  # NEW: a fresh board, the score back to 0
wait_status_change moved2 new
park_pointer
wait_board new
click_a_pair new moved3

click_screen 300 196  # GOVER: the game-over screens, then a fresh board
gover_score_shown() {
  # The final score under the banner, on a cleared screen.
  "$PROBE" white "$WORK/$1.ppm" 100 104 220 111 && ! "$PROBE" white "$WORK/$1.ppm" 0 0 319 11
}
wait_screen gover gover_score_shown || fail "the game-over score did not show"
press_key space  # a key cuts the pause after the score short
wait_board last
"$PROBE" grid "$WORK/last.ppm"
sleep "$LAST_FRAME_S"
"$PROBE" close "$WID" || fail "could not send the close request"
wait_exit 20
[ "$KWAD_RC" -eq 0 ] || fail "the recorded session ended with status $KWAD_RC"
tail -n 1 "$WORK/session.rec" | grep -q '^end close' || fail "the recording does not end by the close"

# ---- Replayed headless ----
(cd "$data" && ASAN_OPTIONS=detect_leaks=0 "$KWAD_REPLAY" --recording "$WORK/session.rec" \
  --shot "$WORK/replayed.png") >"$WORK/replayed.json" 2>"$WORK/replayed.err" ||
  fail "kwad-replay --recording: status $? ($(cat "$WORK/replayed.err"))"
"$PROBE" png "$WORK/replayed.png" "$WORK/replayed.ppm" || fail "cannot read the replay's shot"
"$PROBE" same "$WORK/last.ppm" "$WORK/replayed.ppm" 0 0 319 199 ||
  fail "the headless replay's last screen differs from the window's last frame"
[ "$(dump_grid "$WORK/replayed.json")" = "$("$PROBE" grid "$WORK/last.ppm")" ] ||
  fail "the headless replay's board differs from the window's"
grep -q '"highscore":[1-9]' "$WORK/replayed.json" || fail "the game over left no high score"

# ---- Watched in the window ----
# The viewer's click on a pair reaches no game: the replay goes on as
# recorded, to the same last frame, and ends as the session did.
same_as_last() { "$PROBE" same "$WORK/last.ppm" "$WORK/$1.ppm" 0 0 319 199; }
start_kwad "$data" -- --replay "$WORK/session.rec"
wait_window "$REPLAY_TITLE"
wait_screen watched-board board_full || fail "the watched replay shows no board"
read -r c r _ < <("$PROBE" pair "$WORK/watched-board.ppm") || fail "no pair to click in the replay"
click_cell "$c" "$r"
wait_screen watched-last same_as_last || fail "the watched replay did not end on the session's last frame"
wait_exit 30
[ "$KWAD_RC" -eq 0 ] || fail "the watched replay ended with status $KWAD_RC"

# Esc ends a watched replay at its first board, with status 0, where the
# session went on for another 15 s (the mix-up alone lasts 9); so does a
# close. Ctrl+M still mutes there, and the title says both.
for how in escape close; do
  start_kwad "$data" -- --replay "$WORK/session.rec"
  wait_window "$REPLAY_TITLE"
  wait_screen "$how-board" board_full || fail "the watched replay shows no board"
  if [ "$how" = escape ]; then
    press_key ctrl+m
    deadline=$((SECONDS + 30))
    until [ "$(xdotool getwindowname "$WID")" = "Rolo Plumo (replay, muted)" ]; do
      [ "$SECONDS" -lt "$deadline" ] || fail "the title does not say muted: $(xdotool getwindowname "$WID")"
      sleep 0.1
    done
    press_key Escape
  else
    "$PROBE" close "$WID" || fail "could not send the close request"
  fi
  wait_exit 10
  [ "$KWAD_RC" -eq 0 ] || fail "the watched replay ended by $how with status $KWAD_RC"
done

# ---- A session ended by QUIT ----
# Its replays end by QUIT too, with status 0, on the board the window showed.
start_kwad "$data" -- --record "$WORK/quit.rec"
wait_window
wait_logo quit-logo
press_key space
wait_board quit-board
click_screen 300 6  # QUIT
wait_exit 20
[ "$KWAD_RC" -eq 0 ] || fail "the session ended by QUIT with status $KWAD_RC"
tail -n 1 "$WORK/quit.rec" | grep -q '^end quit' || fail "the recording does not end by QUIT"
(cd "$data" && ASAN_OPTIONS=detect_leaks=0 "$KWAD_REPLAY" --recording "$WORK/quit.rec") \
  >"$WORK/quit.json" 2>"$WORK/quit.err" || fail "kwad-replay of the QUIT session: status $?"
[ "$(dump_grid "$WORK/quit.json")" = "$("$PROBE" grid "$WORK/quit-board.ppm")" ] ||
  fail "the headless replay's board differs from the window's before QUIT"
start_kwad "$data" -- --replay "$WORK/quit.rec"
wait_window "$REPLAY_TITLE"
wait_exit 30
[ "$KWAD_RC" -eq 0 ] || fail "the watched QUIT session ended with status $KWAD_RC"

# ---- A session that ended in a fatal error ----
# A missing picture ends the first board with the report; a key after it
# ends the program with status 1, and its replays end so too.
data=$(make_data RED.img)
start_kwad "$data" -- --record "$WORK/fatal.rec"
wait_window
wait_logo fatal-logo
press_key space
report_shown() { "$PROBE" white "$WORK/$1.ppm" 0 8 319 15 && "$PROBE" white "$WORK/$1.ppm" 0 32 319 39; }
wait_screen report report_shown || fail "no fatal-error report on the screen"
press_key space
wait_exit 20
[ "$KWAD_RC" -eq 1 ] || fail "the session with the report ended with status $KWAD_RC, not 1"
rc=0
(cd "$data" && ASAN_OPTIONS=detect_leaks=0 "$KWAD_REPLAY" --recording "$WORK/fatal.rec") \
  >/dev/null 2>"$WORK/fatal-replayed.err" || rc=$?
[ "$rc" -eq 1 ] || fail "kwad-replay of the fatal session: status $rc, not 1"
start_kwad "$data" -- --replay "$WORK/fatal.rec"
wait_window "$REPLAY_TITLE"
wait_exit 30
[ "$KWAD_RC" -eq 1 ] || fail "the watched fatal session ended with status $KWAD_RC, not 1"
echo "ok"
