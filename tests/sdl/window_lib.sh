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
start_xvfb() {
  : > "$WORK/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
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

# Starts the program in DIR with extra environment NAME=VALUE .... In a
# sanitizer build, leak checking is off here: the system libraries SDL loads
# (D-Bus, the GL driver) leave blocks behind at exit, which would turn every
# exit status into LeakSanitizer's; the unit tests check our own code.
start_kwad() {
  local dir=$1
  shift
  (cd "$dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "$@" "$KWAD") \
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

# Finds the window and its geometry: WID, X, Y, WIDTH, HEIGHT.
wait_window() {
  WID=""
  for _ in $(seq 300); do
    WID=$(xdotool search --name '^Rolo Plumo$' 2>/dev/null | head -n 1 || true)
    [ -n "$WID" ] && break
    kill -0 "$KWAD_PID" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.1
  done
  [ -n "$WID" ] || fail "no window titled Rolo Plumo"
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  [ "$WIDTH" -gt 0 ] && [ "$HEIGHT" -gt 0 ] || fail "the window has no size"
}

# The root position showing screen pixel (sx, sy).
screen_at() { "$PROBE" at "$X" "$Y" "$WIDTH" "$HEIGHT" "$1" "$2"; }

# Saves the screen as shown to $WORK/NAME.ppm (320 x 200).
shot() {
  timeout 20 import -window root -depth 8 "$WORK/root-$1.ppm" || fail "screenshot failed"
  "$PROBE" screen "$WORK/root-$1.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT" "$WORK/$1.ppm" ||
    fail "cannot read the screen from the screenshot"
}

# With the pointer over the window (keys go to the window under it), one key.
press_key() {
  local at
  at=$(screen_at 160 100)
  xdotool mousemove ${at} key "$1"
}

click_screen() {
  local at
  at=$(screen_at "$1" "$2")
  xdotool mousemove ${at} click 1
}

# Cell (c, r) of the board: its centre on the screen.
click_cell() { click_screen $((20 * ($1 - 1) + 11)) $((18 * ($2 - 1) + 21)); }

# Shots until the whole board of 160 blocks shows, as after the logo.
wait_board() {
  for _ in $(seq 60); do
    shot "$1"
    if ! "$PROBE" grid "$WORK/$1.ppm" | grep -q '[.?]'; then return 0; fi
    sleep 0.5
  done
  "$PROBE" grid "$WORK/$1.ppm" >&2 || true
  fail "the board did not show"
}

# Shots until the status bar differs from the one in screen BEFORE.
wait_status_change() {
  local before=$1 after=$2
  for _ in $(seq 40); do
    shot "$after"
    if ! "$PROBE" same "$WORK/$before.ppm" "$WORK/$after.ppm" 0 192 284 199; then return 0; fi
    sleep 0.25
  done
  fail "the status bar did not change"
}
