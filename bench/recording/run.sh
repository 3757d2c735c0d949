#!/bin/bash
# What recording costs, in a 1280 x 960 window under Xvfb: a session played
# by a driver much as a person plays (the pointer moved to a block over a
# fraction of a second at 90 moves a second, a pause, a click, again) for
# SECONDS with --record, and the same driver for a shorter span without it.
# Prints the recording's size (and per minute), the program's CPU with and
# without recording, the wake-ups a second at rest with and without it, and
# how long kwad-replay takes to check the recording.
#
#   bench/recording/run.sh [BUILD_DIR] [SECONDS]   (defaults build/bench, 600)
#
# Not a test: it prints numbers; it fails only when it cannot measure.
# KWAD_KEEP_RECORDING=PATH keeps a copy of the recording.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$root/build/bench}")
seconds=${2:-600}
kwad=$build/kwad
checker=$build/tools/replay/kwad-replay
readonly motion_hz=90 compare_s=120 rest_s=20 seed=7
[ -x "$kwad" ] || { echo "no program at $kwad (build it first: make bench)" >&2; exit 2; }
[ -x "$checker" ] || { echo "no $checker" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kwad-recording-bench.XXXXXX")
pids=()
started() { pids+=("$1"); }
kill_owned() { kill "$@" 2>/dev/null || true; }
fail() { echo "bench/recording: $1" >&2; exit 1; }
alive() { kill -0 "$1" 2>/dev/null; }
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill_owned "$pid"; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=bench/sdl/x.sh
source "$root/bench/sdl/x.sh"

# User + system ticks of PID, and its context switches, every thread's.
ticks_of() { awk '{ sub(/^.*\) /, ""); split($0, f, " "); print f[12] + f[13] }' "/proc/$1/stat"; }
switches_of() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

start_xvfb 1600x1200x24
clk_tck=$(getconf CLK_TCK)
cd "$root/data"

# Starts kwad with ARGS..., waits for its window and cuts the logo short;
# sets kwad_pid and WID X Y WIDTH HEIGHT.
start_kwad() {
  "$kwad" "$@" 2>"$work/kwad.err" &
  kwad_pid=$!
  started "$kwad_pid"
  find_window alive "$kwad_pid" 20 --pid "$kwad_pid" --name "Rolo Plumo" || fail "no window"
  read_geometry "$WID" || fail "no geometry"
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
  xdotool key --window "$WID" space
}

stop_kwad() {
  kill -TERM "$kwad_pid"
  wait "$kwad_pid" 2>/dev/null || true
}

# The player, for SPAN seconds: to a random cell over 0.2..0.6 s, a still
# 0.3..1.5 s, a click. The same moves each run (one seed).
play_for() {
  local span=$1 end path
  end=$(awk -v now="$EPOCHREALTIME" -v s="$span" 'BEGIN { printf "%.3f\n", now + s }')
  local n=0 from_x=$((X + WIDTH / 2)) from_y=$((Y + HEIGHT / 2))
  while awk -v now="$EPOCHREALTIME" -v end="$end" 'BEGIN { exit !(now < end) }'; do
    mapfile -t path < <(awk -v seed=$((seed + n)) -v fx="$from_x" -v fy="$from_y" \
      -v hz="$motion_hz" -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
      srand(seed)
      rw = w; rh = int(w * 3 / 4); if (rh > h) { rh = h; rw = int(h * 4 / 3) }
      c = 1 + int(rand() * 16); r = 1 + int(rand() * 10)
      sx = 20 * (c - 1) + 11; sy = 18 * (r - 1) + 21
      tx = x + int((w - rw) / 2) + int((2 * sx + 1) * rw / 640)
      ty = y + int((h - rh) / 2) + int((2 * sy + 1) * rh / 400)
      steps = int((0.2 + 0.4 * rand()) * hz)
      for (i = 1; i <= steps; i++) {
        t = i / steps; e = t * t * (3 - 2 * t)
        printf "mousemove %d %d sleep %.4f\n", fx + (tx - fx) * e, fy + (ty - fy) * e, 1 / hz
      }
      printf "sleep %.2f click 1\n", 0.3 + 1.2 * rand()
      printf "END %d %d\n", tx, ty
    }')
    local args=() line
    for line in "${path[@]}"; do
      case $line in
        END*) read -r _ from_x from_y <<<"$line" ;;
        *) read -ra words <<<"$line"; args+=("${words[@]}") ;;
      esac
    done
    xdotool "${args[@]}"
    n=$((n + 1))
    alive "$kwad_pid" || fail "the program ended: $(cat "$work/kwad.err")"
  done
}

# CPU % of a core over a session of SPAN seconds, into the variable named $2.
session_cpu() {
  local span=$1 t0 k0
  t0=$EPOCHREALTIME
  k0=$(ticks_of "$kwad_pid")
  play_for "$span"
  local k1 t1
  k1=$(ticks_of "$kwad_pid")
  t1=$EPOCHREALTIME
  printf -v "$2" "%.2f" "$(awk -v k="$((k1 - k0))" -v hz="$clk_tck" -v t0="$t0" -v t1="$t1" \
    'BEGIN { print k / hz / (t1 - t0) * 100 }')"
}

# Wake-ups a second over rest_s, the pointer still over the board.
rest_switches() {
  xdotool mousemove $((X + WIDTH / 3)) $((Y + HEIGHT / 2))
  sleep 1
  rest_from=$(stat -c %s "$recording" 2>/dev/null || echo 0)
  local s0 s1
  s0=$(switches_of "$kwad_pid")
  sleep "$rest_s"
  s1=$(switches_of "$kwad_pid")
  printf -v "$1" "%.2f" "$(awk -v n="$((s1 - s0))" -v s="$rest_s" 'BEGIN { print n / s }')"
}

recording=$work/session.kwadrec

start_kwad
sleep 1
session_cpu "$compare_s" cpu_plain
rest_switches rest_plain
stop_kwad

start_kwad --record "$recording"
sleep 1
session_cpu "$seconds" cpu_recorded
size_mid=$(stat -c %s "$recording")
rest_switches rest_recorded
size_after_rest=$(stat -c %s "$recording")
rest_written=$((size_after_rest - rest_from))
stop_kwad
size=$(stat -c %s "$recording")
# KWAD_KEEP_RECORDING=PATH keeps the recording for a look at it.
[ -z "${KWAD_KEEP_RECORDING:-}" ] || cp "$recording" "$KWAD_KEEP_RECORDING"

t0=$EPOCHREALTIME
"$checker" --recording "$recording" >"$work/check.out" 2>"$work/check.err" ||
  fail "the check failed: $(cat "$work/check.err")"
t1=$EPOCHREALTIME

printf "recording a session in the window (%s s of play, %d moves a second while moving)\n" \
  "$seconds" "$motion_hz"
printf "  size of the recording            %8.1f KiB (%.1f KiB a minute)\n" \
  "$(awk -v b="$size" 'BEGIN { print b / 1024 }')" \
  "$(awk -v b="$size_mid" -v s="$seconds" 'BEGIN { print b / 1024 / s * 60 }')"
if [ "$seconds" -lt 600 ]; then
  printf "  a 10-minute game, at that rate    %8.1f KiB (goal <= 64)\n" \
    "$(awk -v b="$size_mid" -v s="$seconds" 'BEGIN { print b / 1024 / s * 600 }')"
fi
printf "  written at rest (%d s)             %8d bytes\n" "$rest_s" "$rest_written"
printf "  CPU playing, not recorded (%d s)  %8s %% of a core\n" "$compare_s" "$cpu_plain"
printf "  CPU playing, recorded             %8s %% of a core\n" "$cpu_recorded"
printf "  wake-ups a second at rest         %8s not recorded, %s recorded\n" \
  "$rest_plain" "$rest_recorded"
printf "  kwad-replay --recording           %8.3f s to check it\n" \
  "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')"
printf "  final score                       %8s\n" \
  "$(sed -n 's/.*"score":\([0-9]*\).*/\1/p' "$work/check.out")"
