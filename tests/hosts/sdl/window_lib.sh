# Shared by the window tests (sourced): a private X server, the program in
# a scratch copy of the data, screenshots read back to the 320 x 200 screen.
# Every wait is bounded; the trap ends whatever was started.
#
# Arguments of every test: KWAD PROBE DATA_DIR

set -euo pipefail

KWAD=$(realpath "$1")
PROBE=$(realpath "$2")
DATA=$(realpath "$3")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kwad-sdl-test.XXXXXX")
XVFB_PID=""
KWAD_PID=""
KWAD_RC=""
WID="" X="" Y="" WIDTH="" HEIGHT=""

cleanup() {
  if [ -n "$KWAD_PID" ] && kill -0 "$KWAD_PID" 2>/dev/null; then kill -KILL "$KWAD_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$WORK"
  if [ -n "${EXTRA_CLEANUP:-}" ]; then rm -rf "$EXTRA_CLEANUP"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$WORK/kwad.err" ]; then
    echo "--- program stderr (tail):" >&2
    tail -n 20 "$WORK/kwad.err" >&2
  fi
  exit 1
}

# Xvfb picks a free display itself and writes its number once it is ready.
#   start_xvfb [DEPTH [SIZE [ARG ...]]]   bits a pixel (24) and size
#                                         (1280x1024) of its screen, more
#                                         arguments for Xvfb
start_xvfb() {
  local depth=${1:-24} size=${2:-1280x1024}
  shift $(($# < 2 ? $# : 2))
  : > "$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${size}x${depth}" -nolisten tcp -noreset "$@" \
    3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    if [ -s "$WORK/display" ]; then
      export DISPLAY=":$(head -n 1 "$WORK/display")"
      unset WAYLAND_DISPLAY
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$WORK/xvfb.log" >&2
  fail "Xvfb did not start"
}

# A scratch copy of the game's data files, optionally without some of them.
make_data() {
  local dir=$WORK/data
  mkdir -p "$dir"
  cp "$DATA"/*.img "$DATA"/*.fnt "$dir"/
  local name
  for name in "$@"; do rm -f "$dir/$name"; done
  echo "$dir"
}

# Starts the program in DIR with extra environment NAME=VALUE ... and,
# after --, its arguments. In a sanitizer build, leak checking is off here:
# the system libraries SDL loads (D-Bus, the GL driver) leave blocks behind
# at exit, which would turn every exit status into LeakSanitizer's; the unit
# tests check our own code.
#   start_kwad DIR [NAME=VALUE ...] [-- ARG ...]
start_kwad() {
  local dir=$1
  shift
  local environment=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  [ $# -eq 0 ] || shift
  (cd "$dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "${environment[@]}" "$KWAD" "$@") \
    >"$WORK/kwad.out" 2>"$WORK/kwad.err" &
  KWAD_PID=$!
}

# Waits up to SECONDS for the program to end; sets KWAD_RC.
wait_exit() {
  local seconds=$1
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$KWAD_PID" 2>/dev/null; then
      KWAD_RC=0
      wait "$KWAD_PID" || KWAD_RC=$?
      KWAD_PID=""
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end within $seconds s"
}

# read_geometry, find_window
# shellcheck source=tests/support/x_window.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x_window.sh"

# The program's one mapped window, found twice in a row with a readable
# geometry: WID, X, Y, WIDTH, HEIGHT. Its title matches PATTERN (an
# extended regular expression; the game's own title unless given).
#   wait_window [PATTERN]
running() { kill -0 "$1" 2>/dev/null; }
wait_window() {
  local pattern=${1:-'^Rolo Plumo$'}
  find_window running "$KWAD_PID" 30 --pid "$KWAD_PID" --name "$pattern" && return 0
  running "$KWAD_PID" || fail "the program ended before its window showed"
  fail "no mapped window titled $pattern with a readable size"
}

# The root position showing screen pixel (sx, sy).
screen_at() { "$PROBE" at "$X" "$Y" "$WIDTH" "$HEIGHT" "$1" "$2"; }

# Saves the screen as shown to $WORK/NAME.ppm (320 x 200).
shot() {
  timeout 20 import -window root -depth 8 "$WORK/root-$1.ppm" || fail "screenshot failed"
  "$PROBE" screen "$WORK/root-$1.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT" "$WORK/$1.ppm" ||
    fail "cannot read the screen from the screenshot"
}

# Shots into $WORK/NAME.ppm until CHECK NAME [ARGS] holds; fails after 30 s
# (the last shot kept) or when the program ends.
wait_screen() {
  local name=$1 check=$2
  shift 2
  local deadline=$((SECONDS + 30))
  while :; do
    shot "$name"
    if "$check" "$name" "$@"; then return 0; fi
    kill -0 "$KWAD_PID" 2>/dev/null || fail "the program ended while waiting for $check"
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Where the pointer waits between actions: on the GOVER button right of the
# status text, below the board (only a click would take the button), so the
# arrow (11 x 16, hot spot at its tip) lies in no rectangle a test compares,
# yet over the window, which then gets the keys.
PARK_X=296
PARK_Y=192
# A move to where the pointer already is makes no event, and the program
# would go on drawing the arrow where it last saw it: step aside first.
park_pointer() {
  local x y
  read -r x y < <(screen_at "$PARK_X" "$PARK_Y") || fail "no root position for the parking place"
  xdotool mousemove $((x + 1)) "$y" mousemove "$x" "$y"
}

# The checks of wait_screen, on screen NAME.
logo_shown() {
  # The credit line under the logo, and no title bar yet.
  "$PROBE" white "$WORK/$1.ppm" 80 130 319 137 && ! "$PROBE" white "$WORK/$1.ppm" 0 0 319 11
}
board_full() {
  local grid
  grid=$("$PROBE" grid "$WORK/$1.ppm") || return 1
  ! grep -q '[.?]' <<<"$grid"
}
# The arrow shows only while the play loop polls, and it shows where the
# program last saw the pointer.
pointer_parked() { "$PROBE" arrow "$WORK/$1.ppm" "$PARK_X" "$PARK_Y"; }
board_ready() { board_full "$1" && pointer_parked "$1"; }
status_differs() { ! "$PROBE" same "$WORK/$2.ppm" "$WORK/$1.ppm" 0 192 284 199; }

# The logo, shown during the pause that a key cuts short.
wait_logo() { wait_screen "$1" logo_shown || fail "the logo did not show"; }

# The whole board of 160 blocks, and the play loop polling again.
wait_board() {
  wait_screen "$1" board_ready && return 0
  "$PROBE" grid "$WORK/$1.ppm" >&2 || true
  fail "the full board with the pointer parked did not show"
}

# The status bar differs from the one in screen BEFORE: the score of a
# move, drawn once its pause is over.
wait_status_change() { wait_screen "$2" status_differs "$1" || fail "the status bar did not change"; }

# The pointer parked and shown again: the program is back in its play loop
# and sees clicks.
wait_play_loop() {
  park_pointer
  wait_screen "$1" pointer_parked || fail "the pointer did not show again at its parking place"
}

# Waits up to 5 s until the program, started with KWAD_SDL_STATS=FILE, is
# at rest: its last counts line is the one it wrote as a rest began (the
# count of rests rose), and nothing has woken it since. Returns 1 when it
# does not come to rest: a wait policy that never lets a wait rest.
#   wait_rest FILE
wait_rest() {
  local deadline=$((SECONDS + 5))
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$KWAD_PID" 2>/dev/null || fail "the program ended while waiting for it to rest"
    awk '$1 == "t_s" && $9 == "rests" {before = now; now = $10} END {exit !(now > before)}' \
      "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# A key, with the pointer parked over the window (keys go to the window
# under it).
press_key() {
  park_pointer
  xdotool key "$1"
}

# A click. The pointer stays where it clicked: moved on at once, it could be
# elsewhere by the time the program reads the press.
click_screen() { xdotool mousemove $(screen_at "$1" "$2") click 1; }

# Cell (c, r) of the board, clicked near its top: the arrow then stays in the
# cell's 18 rows, off the status bar, and the pixel the game tests (up and
# left of the hot spot) is still inside the cell.
click_cell() { click_screen $((20 * ($1 - 1) + 10)) $((18 * ($2 - 1) + 14)); }

# Starts the program (finding its data by itself) in an empty folder, plays
# past the logo to the board and QUITs: status 0, and nothing written there.
play_from_empty_folder() {
  start_xvfb
  mkdir "$WORK/elsewhere"
  start_kwad "$WORK/elsewhere"
  wait_window
  wait_logo logo
  press_key space
  wait_board board
  click_screen 300 6  # QUIT
  wait_exit 20
  [ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC"
  [ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the program wrote into the directory it was started in"
}
