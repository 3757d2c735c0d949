# shellcheck shell=bash disable=SC2154 # $work and the like are run.sh's
# Sourced by run.sh: the private X server, windows, maps and the pointer.
# Every wait is bounded.
#
# Needs: $work, and fail/started/kill_owned from run.sh.

WID="" X="" Y="" WIDTH="" HEIGHT=""

# Xvfb picks a free display itself and writes its number once it is ready.
start_xvfb() {
  local geometry=$1
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  started $!
  local xvfb_pid=$!
  for _ in $(seq 100); do
    if [ -s "$work/display" ]; then
      DISPLAY=":$(head -n 1 "$work/display")"
      export DISPLAY
      unset WAYLAND_DISPLAY
      return 0
    fi
    alive "$xvfb_pid" || break
    sleep 0.1
  done
  cat "$work/xvfb.log" >&2
  fail "Xvfb did not start"
}

# Records every window mapped on the root from now on, into FILE, until
# stop_map_watch. Returns once the recorder is seen to receive events: a
# property it sets on the root comes back to it.
map_watch_pid=""
start_map_watch() {
  local file=$1
  command -v xev >/dev/null || return 0
  xev -root -event substructure -event property >"$file" 2>/dev/null &
  map_watch_pid=$!
  started "$map_watch_pid"
  for _ in $(seq 100); do
    xprop -root -f KWAD_BENCH_WATCH 8s -set KWAD_BENCH_WATCH ready 2>/dev/null || true
    grep -q KWAD_BENCH_WATCH "$file" && return 0
    sleep 0.05
  done
  fail "the map recorder (xev) did not start"
}

stop_map_watch() {
  [ -n "$map_watch_pid" ] || return 0
  kill_owned "$map_watch_pid"
  wait "$map_watch_pid" 2>/dev/null || true
  map_watch_pid=""
}

# How many times a top-level window was mapped (override-redirect ones,
# menus and tooltips, left out); "-" without xev.
maps_seen() {
  command -v xev >/dev/null || { echo "-"; return 0; }
  awk '/^MapNotify event/ {m = 1; next} m && /override NO/ {n++} {m = 0} END {print n + 0}' "$1"
}

# read_geometry and find_window, as the window tests have them.
# shellcheck source=tests/support/x_window.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/x_window.sh"

# Resizes window WID and waits up to 10 s until it has taken the size.
resize_window() {
  local w=$1 h=$2
  xdotool windowsize "$WID" "$w" "$h" 2>/dev/null || return 1
  for _ in $(seq 200); do
    read_geometry "$WID" && [ "$WIDTH" -eq "$w" ] && [ "$HEIGHT" -eq "$h" ] && return 0
    sleep 0.05
  done
  return 1
}

# The root position showing pixel (sx, sy) of the 320 x 200 screen, in the
# largest 4:3 rectangle centred in the window.
screen_to_root() {
  awk -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" -v sx="$1" -v sy="$2" 'BEGIN {
    rw = w; rh = int(w * 3 / 4)
    if (rh > h) { rh = h; rw = int(h * 4 / 3) }
    printf "%d %d\n", x + int((w - rw) / 2) + int((2 * sx + 1) * rw / 640),
                      y + int((h - rh) / 2) + int((2 * sy + 1) * rh / 400)
  }'
}

# The pointer onto pixel (sx, sy) of the screen.
point_at() {
  local x y
  read -r x y <<<"$(screen_to_root "$1" "$2")"
  xdotool mousemove "$x" "$y"
}

# COUNT points "x y", one per line, along a smooth figure (two sines of
# unrelated periods) over the rectangle X0 Y0 X1 Y1 of the root, RATE a
# second.
pointer_path() {
  awk -v x0="$1" -v y0="$2" -v x1="$3" -v y1="$4" -v n="$5" -v rate="$6" 'BEGIN {
    pi = atan2(0, -1)
    for (i = 0; i < n; i++) {
      t = i / rate
      printf "%d %d\n", x0 + (x1 - x0) * (0.5 + 0.5 * sin(2 * pi * t / 2.5)),
                         y0 + (y1 - y0) * (0.5 + 0.5 * sin(2 * pi * t / 1.9 + 1))
    }
  }'
}

# Moves the pointer through POINTS... at motion_hz. One xdotool runs each
# half second of moves; the pause between moves is set from the schedule
# and what a move cost in the last run, so the rate holds however busy the
# X server is.
drive_pointer() {
  local points=("$@") chunk=$((motion_hz / 2)) start=$EPOCHREALTIME overhead=0
  local i j n pause begun args
  for ((i = 0; i < ${#points[@]}; i += chunk)); do
    n=$((${#points[@]} - i < chunk ? ${#points[@]} - i : chunk))
    pause=$(awk -v s="$start" -v now="$EPOCHREALTIME" -v end=$((i + n)) -v n="$n" \
      -v hz="$motion_hz" -v o="$overhead" 'BEGIN {
        p = (s + end / hz - now) / n - o; printf "%.5f\n", (p > 0 ? p : 0) }')
    args=()
    for ((j = i; j < i + n; j++)); do
      # shellcheck disable=SC2206 # "x y" into two words
      args+=(mousemove ${points[j]} sleep "$pause")
    done
    begun=$EPOCHREALTIME
    xdotool "${args[@]}"
    overhead=$(awk -v b="$begun" -v now="$EPOCHREALTIME" -v n="$n" -v p="$pause" \
      'BEGIN { o = (now - b) / n - p; printf "%.5f\n", (o > 0 ? o : 0) }')
  done
}
