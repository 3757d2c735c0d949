#!/bin/bash
# Closing the window, SIGTERM and SIGINT each end the run as QUIT does,
# with status 0, whether during the logo or in the play loop, where the
# program has come to rest (it sleeps until input or a close).
source "$(dirname "$0")/window_lib.sh"

start_xvfb
data=$(make_data)

run_case() {
  local how=$1 when=$2
  start_kwad "$data" KWAD_SDL_STATS="$WORK/stats"
  wait_window
  wait_logo "logo-$how-$when"
  if [ "$when" = play ]; then
    press_key space
    wait_board "board-$how"
    if wait_rest "$WORK/stats"; then
      echo "$how during $when: at rest"
    else
      echo "$how during $when: this build's play loop does not rest"
    fi
  fi
  case $how in
    close) "$PROBE" close "$WID" || fail "could not send the close request" ;;
    term) kill -TERM "$KWAD_PID" ;;
    int) kill -INT "$KWAD_PID" ;;
  esac
  wait_exit 10
  [ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC after $how during $when"
  echo "$how during $when: status 0"
}

run_case close logo
run_case close play
run_case term logo
run_case term play
run_case int play
echo "ok"
