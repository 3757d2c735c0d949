#!/bin/bash
# What the real program costs on a desktop, in a 1280 x 960 window under
# Xvfb: CPU while the pointer moves, the time from a pointer move to the
# arrow drawn, wake-ups and run time at rest at the board beside a bare
# 70 Hz loop measured in the same seconds, CPU during a mix-up, memory and
# threads, time to the first frame and how often the window was mapped, and
# the poll rate. Each twice: without a sound device and with SDL's disk
# audio driver as one; then the first frame over a series of launches.
# swell-foop and klickety, when installed, are measured at their boards in
# the same Xvfb, interleaved with ours.
#
#   bench/sdl/run.sh [BUILD_DIR]   (default build/bench: kwad,
#                                   bench/kwad-bare-loop and
#                                   bench/kwad-arrow-latency, so KWAD_TESTS=ON)
#
# Not a test: it prints numbers and marks those that miss their goal. It
# fails only when it cannot measure (no window, the program died). The
# program writes its counts once a second to the file named by
# KWAD_SDL_STATS; nothing else reads that variable.
set -euo pipefail
export LC_ALL=C # EPOCHREALTIME and printf with a decimal point

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$root/build/bench}")
kwad=$build/kwad
bare=$build/bench/kwad-bare-loop
latency_tool=$build/bench/kwad-arrow-latency
pointer_floor=$build/bench/kwad-pointer-floor

readonly xvfb_screen=1600x1200x24 # so the program picks its 1280 x 960 window
readonly peer_size=(1280 960)
readonly idle_s=20 motion_s=5 motion_hz=90
readonly latency_moves=150 launches=15
readonly mixup_s=8.5 # within the 160 ticks (8.8 s) the mix-up lasts
readonly passes=(silent sound)
declare -A pass_title=([silent]="without sound" [sound]="with sound")
declare -A fig     # fig[WHO/FIGURE]: WHO is a pass or a peer
declare -A devices # the renderer and audio device each pass reported

usage_error() {
  echo "$1" >&2
  exit 2
}
[ -x "$kwad" ] || usage_error "no program at $kwad (build it first: make bench)"
[ -x "$bare" ] || usage_error "no $bare (configure with -DKWAD_TESTS=ON)"
[ -x "$latency_tool" ] || echo "no $latency_tool (needs libxdamage-dev): no latency" >&2
[ -x "$pointer_floor" ] || echo "no $pointer_floor (needs libxext-dev): no pointer floors" >&2
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || usage_error "$tool is needed (tools/install-deps.sh --test)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kwad-sdl-bench.XXXXXX")
cd "$work" # nothing a helper writes by mistake lands in the tree
clk_tck=$(getconf CLK_TCK)
stats=$work/stats
err=$work/kwad.err
kwad_pid=""
pids=() # everything started, ended on exit

started() { pids+=("$1"); }
# A fixed measuring interval that a signal still cuts short.
measure_for() {
  sleep "$1" &
  started $!
  wait $!
}
# Signals PID only while it is still our child or PARENT's (default: this
# shell's), so a number the system has given to another process is left alone.
kill_owned() {
  local pid=$1 signal=${2:-TERM} parent=${3:-$$}
  [ "$(parent_of "$pid")" = "$parent" ] && kill "-$signal" "$pid" 2>/dev/null
  return 0
}
note() { echo "  $*" >&2; }
fail() {
  local status=0
  echo "cannot measure: $*" >&2
  if [ -n "$kwad_pid" ] && ! alive "$kwad_pid"; then
    wait "$kwad_pid" 2>/dev/null || status=$?
    echo "the program's exit status: $status" >&2
  fi
  if [ -s "$err" ]; then
    echo "--- program stderr (tail):" >&2
    tail -n 15 "$err" >&2
  fi
  exit 1
}
# Ends what is still running, newest first; what ignores TERM for 3 s is
# killed.
cleanup() {
  local i pid left
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill_owned "${pids[i]}"; done
  for _ in $(seq 60); do
    left=0
    for pid in "${pids[@]}"; do alive "$pid" && left=1 && break; done
    [ "$left" -eq 1 ] || break
    sleep 0.05
  done
  for pid in "${pids[@]}"; do kill_owned "$pid" KILL; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# shellcheck source=bench/sdl/proc.sh
. "$here/proc.sh"
# shellcheck source=bench/sdl/x.sh
. "$here/x.sh"

calc() { awk "BEGIN { printf \"%.6f\n\", $1 }"; }

# --- the stats file -----------------------------------------------------

stats_lines() { awk '$1 == "t_s" && NF >= 8 {n++} END {print n + 0}' "$stats" 2>/dev/null; }

# Counts line N (from 1): "t_s retrace presents polls".
stats_line() { awk -v n="$1" '$1 == "t_s" && NF >= 8 && ++i == n {print $2, $4, $6, $8; exit}' "$stats"; }

# Waits up to SECONDS for more than N counts lines; fails if kwad ends.
#   wait_stats_after N SECONDS [WHEN]
wait_stats_after() {
  local n=$1 deadline=$((SECONDS + $2))
  until [ "$(stats_lines)" -gt "$n" ]; do
    alive "$kwad_pid" || fail "the program ended"
    [ "$SECONDS" -lt "$deadline" ] || fail "no counts from the program for $2 s${3:+ $3}"
    sleep 0.05
  done
}

# The play loop runs: after counts line N, two lines with the retrace count
# rising between them (it polled for a whole second), or a rest begun (only
# the play loop rests).
wait_play_loop() {
  local after=$1 deadline=$((SECONDS + 30))
  until awk -v after="$after" '$1 == "t_s" && NF >= 8 {
          if (++n <= after) { rests = $10; next }
          if (seen && $4 > last) ok = 1
          if ($9 == "rests" && $10 > rests) ok = 1
          last = $4; seen = 1
        } END {exit !ok}' "$stats"; do
    alive "$kwad_pid" || fail "the program ended before its play loop ran"
    [ "$SECONDS" -lt "$deadline" ] || fail "the play loop did not run within 30 s"
    sleep 0.1
  done
}

# The last counts line is the one written as a rest began (the count of
# rests rose): the program sleeps until input.
at_rest() {
  awk '$1 == "t_s" && $9 == "rests" {before = now; now = $10} END {exit !(now > before)}' "$stats"
}

# The program is at rest, and no line has come for 1.5 s, so what a last
# key had still due (SDL's pump a second after it) is done. Returns 1 when
# that is not so within 10 s: a program that does not rest.
wait_rest() {
  local deadline=$((SECONDS + 10)) lines quiet_since
  lines=$(stats_lines)
  quiet_since=$EPOCHREALTIME
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive "$kwad_pid" || fail "the program ended"
    if [ "$(stats_lines)" != "$lines" ]; then
      lines=$(stats_lines)
      quiet_since=$EPOCHREALTIME
    elif at_rest && [ "$(calc "($EPOCHREALTIME - $quiet_since >= 1.5)")" = 1.000000 ]; then
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# The mouse polls between counts lines A and B beyond one for each frame of
# the 70.086 Hz grid in that time. A line counts the waits ended by its
# time, and a span of T seconds holds at most T * 70.086 + 1 frames: one
# poll a frame gives at most 1, whatever the lines' times.
stats_extra_polls() {
  local t0 r0 t1 r1
  read -r t0 r0 _ <<<"$(stats_line "$1")"
  read -r t1 r1 _ <<<"$(stats_line "$2")"
  calc "$r1 - $r0 - ($t1 - $t0) * 70.086"
}

# Rates between counts lines A and B: "retraces/s presents/s polls/s".
stats_rates() {
  local t0 r0 p0 q0 t1 r1 p1 q1
  read -r t0 r0 p0 q0 <<<"$(stats_line "$1")"
  read -r t1 r1 p1 q1 <<<"$(stats_line "$2")"
  calc "($r1 - $r0) / ($t1 - $t0)" | tr '\n' ' '
  calc "($p1 - $p0) / ($t1 - $t0)" | tr '\n' ' '
  calc "($q1 - $q0) / ($t1 - $t0)"
}

# --- what every program gets ------------------------------------------

# Idle for idle_s with the pointer still, beside the bare loop in the same
# seconds: at rest, for a program that rests. Returns 1 if PID ended.
measure_idle() {
  local who=$1 pid=$2 bare_pid
  "$bare" $((idle_s + 5)) >"$work/bare.out" &
  bare_pid=$!
  started "$bare_pid"
  for _ in $(seq 100); do
    grep -q ready "$work/bare.out" && break
    sleep 0.05
  done
  grep -q ready "$work/bare.out" || fail "the bare loop did not start"
  span_begin "idle-$who" "$pid"
  span_begin "bare-$who" "$bare_pid"
  measure_for "$idle_s"
  span_end "idle-$who" "$pid"
  span_end "bare-$who" "$bare_pid"
  kill_owned "$bare_pid"
  wait "$bare_pid" 2>/dev/null || true
  alive "$pid" || return 1
  local ours bare_ms cpu switches ticks bare_switches
  read -r _ ours cpu switches ticks <<<"$(span_figures "idle-$who")"
  read -r _ bare_ms _ bare_switches _ <<<"$(span_figures "bare-$who")"
  fig[$who/idle_ms]=$ours
  fig[$who/bare_ms]=$bare_ms
  fig[$who/bare_switches]=$bare_switches
  fig[$who/idle_ratio]=$(calc "$ours / ($bare_ms > 0 ? $bare_ms : 1e-9)")
  fig[$who/idle_tick_cpu]=$ticks
  fig[$who/idle_switches]=$switches
}

# The pointer driven over the root rectangle X0 Y0 X1 Y1 at motion_hz for
# motion_s; CPU over exactly the time xdotool ran.
measure_motion() {
  local who=$1 pid=$2 count=$((motion_s * motion_hz)) points seconds cpu
  mapfile -t points < <(pointer_path "$3" "$4" "$5" "$6" "$count" "$motion_hz")
  span_begin "motion-$who" "$pid"
  drive_pointer "${points[@]}"
  span_end "motion-$who" "$pid"
  alive "$pid" || return 1
  local switches
  read -r seconds _ cpu switches _ <<<"$(span_figures "motion-$who")"
  fig[$who/motion_cpu]=$cpu
  fig[$who/motion_switches]=$switches
  fig[$who/motion_rate]=$(calc "$count / $seconds")
}

measure_memory() {
  local who=$1 pid=$2
  fig[$who/rss]=$(status_mib "$pid" VmRSS) || return 1
  fig[$who/hwm]=$(status_mib "$pid" VmHWM) || return 1
  fig[$who/threads]=$(thread_count "$pid") || return 1
}

# --- our program ------------------------------------------------------

launch_kwad() {
  local pass=$1 audio=(-u SDL_AUDIODRIVER -u SDL_DISKAUDIOFILE)
  if [ "$pass" = sound ]; then
    audio=(-u SDL_DISKAUDIODELAY SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk-audio.raw")
  fi
  rm -f "$stats" "$work/disk-audio.raw"
  launch_s=$EPOCHREALTIME
  (cd "$work/data" && exec env "${audio[@]}" SDL_VIDEODRIVER=x11 KWAD_SDL_STATS="$stats" \
    "$kwad") >/dev/null 2>"$err" &
  kwad_pid=$!
  started "$kwad_pid"
}

# Launch to the first frame shown, in ms.
first_frame_ms() {
  local first
  for _ in $(seq 3000); do
    grep -q '^first_present_unix_s ' "$stats" 2>/dev/null && break
    alive "$kwad_pid" || fail "the program ended before its first frame"
    sleep 0.01
  done
  first=$(awk '$1 == "first_present_unix_s" {print $2}' "$stats" 2>/dev/null)
  [ -n "$first" ] || fail "the program logged no first frame within 30 s"
  calc "($first - $launch_s) * 1000"
}

measure_first_frame() {
  local pass=$1
  fig[$pass/first_frame]=$(first_frame_ms)
  devices[$pass]=$(awk '$1 == "renderer" {print "renderer " $2 ", audio " $4; exit}' "$stats")
}

# Median, least and most of NUMBERS...: "median min max".
spread() {
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1}
    END {printf "%.6f %.6f %.6f\n", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2, v[1], v[NR]}'
}

# The first frame over a series of launches without sound, each ended by
# SIGTERM once it has shown: the median, and its spread.
measure_launches() {
  local times=() i median least most
  echo "kwad, $launches launches ..." >&2
  for ((i = 0; i < launches; i++)); do
    launch_kwad silent
    times+=("$(first_frame_ms)")
    kill_owned "$kwad_pid"
    wait "$kwad_pid" 2>/dev/null || true
    kwad_pid=""
  done
  read -r median least most <<<"$(spread "${times[@]}")"
  fig[launch/median]=$median fig[launch/least]=$least fig[launch/most]=$most
}

# A key past the logo, the pointer at the middle of the board; returns once
# the play loop polls.
pass_logo() {
  local n
  n=$(stats_lines)
  point_at 160 100
  xdotool key space
  wait_play_loop "$n"
}

# Runs CMD..., then sets rate_retrace, rate_present and rate_poll (a
# second) from the counts line before it to the first one after it: the
# next line, or the one a resting program wrote as it came to rest after
# CMD (it writes no more).
with_counts() {
  local a b
  a=$(stats_lines)
  "$@" || return 1
  b=$(stats_lines)
  if ! at_rest; then
    wait_stats_after "$b" 5
    b=$((b + 1))
  fi
  read -r rate_retrace rate_present rate_poll <<<"$(stats_rates "$a" "$b")"
  extra_polls=$(stats_extra_polls "$a" "$b")
}

# At rest the counts do not move and no line is written: a step of the
# pointer aside and back afterwards wakes the program, whose first line then
# is the one it writes as the rest ends (a program that does not rest writes
# its next line anyway).
measure_kwad_idle() {
  local pass=$1 a b
  if wait_rest; then fig[$pass/rested]=yes; else fig[$pass/rested]=no; fi
  a=$(stats_lines)
  measure_idle "$pass" "$kwad_pid" || fail "the program ended while idle"
  b=$(stats_lines)
  point_at 161 100
  point_at 160 100
  wait_stats_after "$b" 5 "after the step that ends the rest"
  read -r rate_retrace rate_present rate_poll <<<"$(stats_rates "$a" $((b + 1)))"
  fig[$pass/poll_rate]=$rate_retrace
  fig[$pass/present_rate]=$rate_present
  fig[$pass/busy_poll_rate]=$rate_poll
}

# At rest at the board with the pointer moving over the rest of the screen:
# motion_hz relative moves a second for motion_s along its top, where the
# window is not. XTEST's relative moves are reported as raw moves too, as a
# real mouse's are (the warps of point_at are not): wake-ups a second.
measure_kwad_elsewhere() {
  local pass=$1 moves=() step switches
  step=$(calc "1 / $motion_hz")
  xdotool mousemove 20 20
  wait_rest || note "the program did not rest with the pointer off its window"
  for _ in $(seq $((motion_s * motion_hz / 2))); do moves+=(mousemove_relative 10 0 sleep "$step"); done
  for _ in $(seq $((motion_s * motion_hz / 2))); do moves+=(mousemove_relative -- -10 0 sleep "$step"); done
  span_begin "elsewhere-$pass" "$kwad_pid"
  xdotool "${moves[@]}"
  span_end "elsewhere-$pass" "$kwad_pid"
  alive "$kwad_pid" || fail "the program ended while the pointer moved off its window"
  read -r _ _ _ switches _ <<<"$(span_figures "elsewhere-$pass")"
  fig[$pass/elsewhere_switches]=$switches
  point_at 160 100
}

# Pointer moves between two cells, each after a pause (the program at rest
# again), to the arrow drawn at the new place: median and 99th percentile.
measure_latency() {
  local pass=$1 ax ay bx by all=() median p99
  [ -x "$latency_tool" ] || return 0
  read -r ax ay <<<"$(screen_to_root 50 60)"
  read -r bx by <<<"$(screen_to_root 270 150)"
  mapfile -t all < <("$latency_tool" "$WID" "$ax" "$ay" "$bx" "$by" "$latency_moves")
  alive "$kwad_pid" || fail "the program ended while the pointer moved"
  local drawn=() value
  for value in "${all[@]}"; do [ "$value" = missed ] || drawn+=("$value"); done
  fig[$pass/latency_moves]="${#drawn[@]}/${#all[@]}"
  [ "${#drawn[@]}" -gt 0 ] || return 0
  read -r median _ _ <<<"$(spread "${drawn[@]}")"
  # The 99th percentile: the least value at or above 99 % of them.
  p99=$(printf '%s\n' "${drawn[@]}" | sort -g |
    awk '{v[NR] = $1} END {i = int(NR * 0.99); if (i < NR * 0.99) i++; print v[i]}')
  fig[$pass/latency_median]=$median
  fig[$pass/latency_p99]=$p99
  point_at 160 100
}

# The pointer over the board's cells, from the first column to the last.
measure_kwad_motion() {
  local pass=$1 x0 y0 x1 y1
  read -r x0 y0 <<<"$(screen_to_root 8 18)"
  read -r x1 y1 <<<"$(screen_to_root 312 186)"
  with_counts measure_motion "$pass" "$kwad_pid" "$x0" "$y0" "$x1" "$y1" ||
    fail "the program ended while the pointer moved"
  fig[$pass/motion_poll_rate]=$rate_retrace
  fig[$pass/motion_extra_polls]=$extra_polls
}

# The pointer over a window that only draws a square where it is, as ours
# moves over the board: once a frame of a 70.086 Hz grid, as a program
# that polls the mouse once a frame must draw it, and at each move. Run
# with no other window of ours up, right after ours.
measure_pointer_floors() {
  local pass=$1 mode pid x0 y0 x1 y1
  [ -x "$pointer_floor" ] || return 0
  for mode in each-frame on-move; do
    "$pointer_floor" "$mode" 600 >/dev/null &
    pid=$!
    started "$pid"
    find_window alive "$pid" 30 --pid "$pid" --name '^kwad pointer floor$' ||
      fail "no window for the pointer floor ($mode)"
    read -r x0 y0 <<<"$(screen_to_root 8 18)"
    read -r x1 y1 <<<"$(screen_to_root 312 186)"
    xdotool mousemove "$x0" "$y0"
    measure_motion "floor-$mode" "$pid" "$x0" "$y0" "$x1" "$y1" ||
      fail "the pointer floor ($mode) ended while the pointer moved"
    fig[$pass/floor_${mode}_cpu]=${fig[floor-$mode/motion_cpu]}
    kill_owned "$pid"
    wait "$pid" 2>/dev/null || true
  done
  fig[$pass/floor_ratio]=$(calc "${fig[$pass/motion_cpu]} / ${fig[$pass/floor_each-frame_cpu]}")
}

# MIXUP clicked; CPU over the first mixup_s, then the play loop again. A
# mix-up draws a cell a tick: fewer frames than that, and it did not run.
measure_mixup() {
  local pass=$1 a b p0 p1 cpu fps
  a=$(stats_lines)
  span_begin "mixup-$pass" "$kwad_pid"
  point_at 265 6
  xdotool click 1
  measure_for "$mixup_s"
  span_end "mixup-$pass" "$kwad_pid"
  alive "$kwad_pid" || fail "the program ended during the mix-up"
  b=$(stats_lines)
  read -r _ _ p0 _ <<<"$(stats_line "$a")"
  read -r _ _ p1 _ <<<"$(stats_line "$b")"
  [ $((p1 - p0)) -ge 50 ] || fail "the mix-up did not run (only $((p1 - p0)) frames drawn)"
  read -r _ fps _ <<<"$(stats_rates "$a" "$b")"
  fig[$pass/mixup_fps]=$fps
  read -r _ _ cpu _ _ <<<"$(span_figures "mixup-$pass")"
  fig[$pass/mixup_cpu]=$cpu
  wait_play_loop "$b"
}

quit_kwad() {
  point_at 305 6
  xdotool click 1
  for _ in $(seq 200); do
    alive "$kwad_pid" || break
    sleep 0.05
  done
  if alive "$kwad_pid"; then
    note "kwad did not end after QUIT; killed"
    kill_owned "$kwad_pid" KILL
  fi
  wait "$kwad_pid" 2>/dev/null || true
  kwad_pid=""
}

run_kwad() {
  local pass=$1
  echo "kwad, ${pass_title[$pass]} ..." >&2
  start_map_watch "$work/maps"
  launch_kwad "$pass"
  find_window alive "$kwad_pid" 30 --pid "$kwad_pid" --name '^Rolo Plumo$' || fail "no window"
  [ "${WIDTH}x${HEIGHT}" = 1280x960 ] || note "the window is ${WIDTH}x${HEIGHT}, not 1280x960"
  fig[$pass/window]=${WIDTH}x${HEIGHT}
  measure_first_frame "$pass"
  pass_logo
  measure_kwad_idle "$pass"
  measure_kwad_elsewhere "$pass"
  measure_kwad_motion "$pass"
  measure_latency "$pass"
  measure_memory "$pass" "$kwad_pid" || fail "the program ended at the board"
  measure_mixup "$pass"
  fig[$pass/maps]=$(maps_seen "$work/maps")
  stop_map_watch
  quit_kwad
  measure_pointer_floors "$pass"
  [ "$pass" != sound ] || devices[$pass]+="; $(disk_audio_opened)"
}

# Whether the program opened the disk audio device in the run: SDL makes
# the file anew at each opening.
disk_audio_opened() {
  if [ -f "$work/disk-audio.raw" ]; then
    echo "the disk device was opened"
  else
    echo "the disk device was never opened"
  fi
}

# --- the peers --------------------------------------------------------

peer_program() { PATH=$PATH:/usr/games command -v "$1"; }
declare -A peer_class=([swell-foop]='^swell-foop$' [klickety]='^klickety$')
# The keys that start a game from where each peer opens, so that it is
# measured at its board, doing what ours does: Swell Foop opens on a screen
# before its board, and its New Game is Ctrl+N; Klickety opens on a board
# with a game begun.
declare -A peer_start_keys=([swell-foop]=ctrl+n [klickety]="")

installed_peers() {
  local name
  for name in swell-foop klickety; do
    peer_program "$name" >/dev/null && echo "$name"
  done
  return 0
}

# A session bus of our own for the peers (KDE programs will not start
# without one), with no services to start on demand, so no daemon outlives
# the run; ended with the rest on exit.
peer_bus=""
start_peer_bus() {
  [ -z "$peer_bus" ] || return 0
  command -v dbus-daemon >/dev/null || return 0
  cat >"$work/bus.conf" <<END
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
END
  dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/bus" \
    >/dev/null 2>&1 &
  started $!
  for _ in $(seq 100); do
    [ -s "$work/bus" ] && break
    sleep 0.05
  done
  peer_bus=$(head -n 1 "$work/bus")
}

# A scratch home, so nothing of the user's settings is read or written, and
# neither the desktop portal nor the accessibility bus. Sets peer_pid.
launch_peer() {
  local name=$1 home=$work/home-$1
  start_peer_bus
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  (cd "$home" && exec env HOME="$home" XDG_CONFIG_HOME="$home/config" \
    XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" \
    DBUS_SESSION_BUS_ADDRESS="$peer_bus" GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0 \
    NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0 \
    "$(peer_program "$name")") >/dev/null 2>&1 &
  peer_pid=$!
  started "$peer_pid"
}

end_peer() {
  kill_owned "$peer_pid"
  for _ in $(seq 100); do
    alive "$peer_pid" || break
    sleep 0.05
  done
  kill_owned "$peer_pid" KILL
  wait "$peer_pid" 2>/dev/null || true
}

# Idle, motion over the middle of its window and memory; a peer that cannot
# be measured is left out with a note, never a failure.
run_peer() {
  local name=$1
  echo "$name ..." >&2
  launch_peer "$name"
  if find_window alive "$peer_pid" 60 --pid "$peer_pid" --class "${peer_class[$name]}"; then
    measure_peer "$name" || note "$name: ended while measured; left out"
  else
    note "$name: no window; left out"
  fi
  end_peer
}

# At its board, the pointer still over its blocks (the middle of the
# window), then moving over them.
measure_peer() {
  local name=$1 key
  resize_window "${peer_size[@]}" || note "$name: stays ${WIDTH}x${HEIGHT}"
  read_geometry "$WID" || return 1
  fig[$name/window]=${WIDTH}x${HEIGHT}
  wait_settled "$peer_pid" 30 || note "$name: still busy after 30 s"
  # Keys go to the window under the pointer: there is no window manager.
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  for key in ${peer_start_keys[$name]}; do
    xdotool key "$key"
    wait_settled "$peer_pid" 30 || note "$name: still busy 30 s after $key"
  done
  measure_idle "$name" "$peer_pid" &&
    measure_motion "$name" "$peer_pid" $((X + WIDTH / 10)) $((Y + HEIGHT / 5)) \
      $((X + WIDTH * 9 / 10)) $((Y + HEIGHT * 4 / 5)) &&
    measure_memory "$name" "$peer_pid"
}

# --- the report -------------------------------------------------------

# label|figure|printf format|goal ("<= N", "C +- T", "= N" or none)
kwad_rows=(
  "CPU, pointer moving (% of a core)|motion_cpu|%.2f|<= 1"
  "  pointer moves a second|motion_rate|%.1f|"
  "  wake-ups (context switches) a second|motion_switches|%.1f|"
  "  mouse polls a second, pointer moving|motion_poll_rate|%.3f|"
  "  polls beyond one a frame, pointer moving|motion_extra_polls|%.2f|<= 1"
  "  a window drawing it once a frame (%)|floor_each-frame_cpu|%.2f|"
  "  a window drawing it at each move (%)|floor_on-move_cpu|%.2f|"
  "  ours / once-a-frame window|floor_ratio|%.2f|"
  "pointer move to arrow drawn, median (ms)|latency_median|%.2f|<= 15"
  "  99th percentile (ms)|latency_p99|%.2f|<= 15"
  "  moves drawn / made|latency_moves|%s|"
  "at rest at the board (the program rests)|rested|%s|= yes"
  "  wake-ups (context switches) a second|idle_switches|%.2f|<= 0.1"
  "  wake-ups a second, pointer off the window|elsewhere_switches|%.2f|<= 0.1"
  "  run time (ms a second)|idle_ms|%.4f|"
  "  bare 70 Hz loop: wake-ups a second|bare_switches|%.1f|"
  "  bare 70 Hz loop: run time (ms a second)|bare_ms|%.3f|"
  "  ours / bare, run time|idle_ratio|%.3f|<= 0.05"
  "  CPU by clock ticks (%)|idle_tick_cpu|%.2f|"
  "  mouse polls a second|poll_rate|%.3f|"
  "  frames presented a second|present_rate|%.2f|"
  "  busy and key polls a second|busy_poll_rate|%.2f|"
  "CPU during the mix-up (% of a core)|mixup_cpu|%.2f|<= 3"
  "  frames presented a second|mixup_fps|%.1f|"
  "memory at the board, VmRSS (MiB)|rss|%.1f|<= 25"
  "  peak, VmHWM (MiB)|hwm|%.1f|"
  "threads|threads|%d|<= 3"
  "first frame after launch (ms)|first_frame|%.0f|<= 35"
  "  times the window was mapped|maps|%s|= 1"
)
peer_rows=(
  "CPU, pointer moving (% of a core)|motion_cpu|%.2f"
  "  pointer moves a second|motion_rate|%.1f"
  "  wake-ups (context switches) a second|motion_switches|%.1f"
  "at rest at the board: wake-ups a second|idle_switches|%.2f"
  "  run time (ms a second)|idle_ms|%.4f"
  "  bare 70 Hz loop: run time, same seconds|bare_ms|%.3f"
  "  ours / bare, run time|idle_ratio|%.3f"
  "  CPU by clock ticks (%)|idle_tick_cpu|%.2f"
  "memory, VmRSS (MiB)|rss|%.1f"
  "  peak, VmHWM (MiB)|hwm|%.1f"
  "threads|threads|%d"
)

# Exit 0 when VALUE meets GOAL.
meets() {
  local value=$1 goal=$2
  case $goal in
    "<= "*) awk -v v="$value" -v g="${goal#<= }" 'BEGIN {exit !(v <= g)}' ;;
    "= "*) [ "$value" = "${goal#= }" ] ;;
    *" +- "*) awk -v v="$value" -v c="${goal% +- *}" -v t="${goal#* +- }" \
      'BEGIN {exit !(v >= c - t && v <= c + t)}' ;;
  esac
}

# A figure as printed, "-" when it was not measured, with " *" when it
# misses GOAL.
cell() {
  local value=${fig[$1]:-} format=$2 goal=${3:-}
  if [ -z "$value" ]; then
    printf '%s  ' "-"
  elif [ "$value" = "-" ]; then
    printf '%s  ' "$value"
  elif [ -n "$goal" ] && ! meets "$value" "$goal"; then
    # shellcheck disable=SC2059 # the rows' own formats
    printf "$format *" "$value"
  else
    # shellcheck disable=SC2059
    printf "$format  " "$value"
  fi
}

print_kwad_table() {
  local row label key format goal pass
  printf '\n%-38s %16s %16s   %s\n' figure "${pass_title[silent]}" "${pass_title[sound]}" goal
  for row in "${kwad_rows[@]}"; do
    IFS='|' read -r label key format goal <<<"$row"
    printf '%-38s' "$label"
    for pass in "${passes[@]}"; do printf ' %16s' "$(cell "$pass/$key" "$format" "$goal")"; done
    printf '   %s\n' "$goal"
  done
  echo "* misses its goal"
}

print_launch_table() {
  local goal="<= 35"
  printf '\n%-38s %16s   %s\n' "first frame after launch, $launches launches" "without sound" goal
  printf '%-38s %16s   %s\n' "  median (ms)" "$(cell launch/median %.1f "$goal")" "$goal"
  printf '%-38s %16s\n' "  least (ms)" "$(cell launch/least %.1f)"
  printf '%-38s %16s\n' "  most (ms)" "$(cell launch/most %.1f)"
}

print_peer_table() {
  local who=(silent "$@") row label key format name
  printf '\n%-38s' "beside its peers (kwad without sound)"
  printf ' %14s' "kwad" "$@"
  printf '\n'
  for row in "${peer_rows[@]}"; do
    IFS='|' read -r label key format <<<"$row"
    printf '%-38s' "$label"
    for name in "${who[@]}"; do printf ' %14s' "$(cell "$name/$key" "$format")"; done
    printf '\n'
  done
  printf '%-38s' "window"
  for name in "${who[@]}"; do printf ' %14s' "${fig[$name/window]:-}  "; done
  printf '\n'
}

print_header() {
  local pass
  echo
  echo "kwad ($build) under Xvfb $xvfb_screen, window ${fig[silent/window]}"
  for pass in "${passes[@]}"; do
    printf '  %-14s %s\n' "${pass_title[$pass]}:" "${devices[$pass]:-}"
  done
  echo "  machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
}

# --- the run ----------------------------------------------------------

mkdir "$work/data"
cp "$root"/data/*.img "$root"/data/*.fnt "$work/data/"
start_xvfb "$xvfb_screen"
mapfile -t peers < <(installed_peers)

# Ours and the peers in turn, so a change in the machine's load reaches both.
run_kwad silent
[ "${#peers[@]}" -lt 1 ] || run_peer "${peers[0]}"
run_kwad sound
for name in "${peers[@]:1}"; do run_peer "$name"; done
measure_launches

print_header
print_kwad_table
print_launch_table
if [ "${#peers[@]}" -gt 0 ]; then
  print_peer_table "${peers[@]}"
else
  echo
  echo "(no peers installed: apt-get install swell-foop klickety to compare)"
fi
