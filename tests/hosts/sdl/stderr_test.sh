#!/bin/bash
# Whatever standard error is, the game goes on: closed (alone, or with
# stdout), a pipe whose reader has gone, or a pipe nobody reads that is
# full. The first click writes a line there (the sound driver named below
# does not exist, and a click's tone says so), and then the game must still
# take QUIT, or SIGTERM, and end with status 0.
source "$(dirname "$0")/window_lib.sh"

start_xvfb
data=$(make_data)

# start_redirected REDIRECTIONS: the program with its descriptors set by REDIRECTIONS.
start_redirected() {
  (cd "$data" && eval "exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=no-such-driver \
    ASAN_OPTIONS=detect_leaks=0 \"\$KWAD\" $1") &
  KWAD_PID=$!
}

# A FIFO kept open for reading and writing here (so it never breaks), and
# filled until a write would block.
mkfifo "$WORK/full"
exec 7<>"$WORK/full"
python3 -c '
import os, sys
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_NONBLOCK)
try:
    while True:
        os.write(fd, b"x" * 4096)
except BlockingIOError:
    pass' "$WORK/full"

run_case() {
  local name=$1 redirect=$2 end=$3
  start_redirected "$redirect"
  wait_window
  wait_logo "logo-$name"
  press_key space
  wait_board "board-$name"
  click_cell 1 1  # its tone finds no sound device and says so on stderr
  wait_play_loop "after-click-$name"
  case $end in
    quit) click_screen 300 6 ;;
    term) kill -TERM "$KWAD_PID" ;;
  esac
  wait_exit 20
  [ "$KWAD_RC" -eq 0 ] || fail "$name: exit status $KWAD_RC after $end"
  echo "$name, then $end: status 0"
}

run_case closed-stderr '2>&-' quit
run_case closed-stderr '2>&-' term
run_case closed-stdout-and-stderr '>&- 2>&-' quit
run_case closed-stdout-and-stderr '>&- 2>&-' term
run_case full-pipe "2>'$WORK/full'" quit
run_case full-pipe "2>'$WORK/full'" term

# A pipe whose reader has ended before the program writes to it.
exec 8> >(exec true)
reader=$!
wait "$reader" 2>/dev/null || true
run_case broken-pipe '2>&8' quit
run_case broken-pipe '2>&8' term
echo "ok"
