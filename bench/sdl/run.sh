#!/bin/bash
# Figures of the real program in a window under Xvfb: time to the first
# frame, the play loop's poll rate and idle CPU, CPU during a mix-up, and
# peak memory. Not a test: it prints numbers.
#
#   bench/sdl/run.sh [BUILD_DIR]      (default build/release; needs its kwad)
#
# The program writes its frame counts once a second to the file named by
# KWAD_SDL_STATS; nothing else reads that variable.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$root/build/release}")
kwad=$build/kwad
[ -x "$kwad" ] || { echo "no program at $kwad (build it first: make build-release)" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kwad-sdl-bench.XXXXXX")
xvfb_pid=""
kwad_pid=""
cleanup() {
  if [ -n "$kwad_pid" ] && kill -0 "$kwad_pid" 2>/dev/null; then kill -KILL "$kwad_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY

mkdir "$work/data"
cp "$root"/data/*.img "$root"/data/*.fnt "$work/data/"

stats=$work/stats
clk_tck=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$kwad_pid/stat"; }
now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
# The latest counts line: its time and retrace-wait count.
retraces() { awk '$1 == "t_s" {t = $2; n = $4} END {print t + 0, n + 0}' "$stats"; }
presents() { awk '$1 == "t_s" {n = $6} END {print n + 0}' "$stats"; }

launch=$(now)
(cd "$work/data" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  KWAD_SDL_STATS="$stats" "$kwad") >/dev/null 2>"$work/err" &
kwad_pid=$!

wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Rolo Plumo$' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window" >&2; cat "$work/err" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
for _ in $(seq 50); do grep -q first_present "$stats" 2>/dev/null && break; sleep 0.1; done
first=$(awk '$1 == "first_present_unix_s" {print $2}' "$stats")

# Screen pixel (sx, sy) to a root position; the window is 4:3 here.
at() { echo $((X + ($1 * 2 + 1) * WIDTH / 640)) $((Y + ($2 * 2 + 1) * HEIGHT / 400)); }

xdotool mousemove $(at 160 100) key space  # past the logo
sleep 2

# Idle in the play loop, the pointer still.
t0=$(now); c0=$(cpu_ticks); read -r rt0 r0 <<<"$(retraces)"
sleep 10
t1=$(now); c1=$(cpu_ticks); read -r rt1 r1 <<<"$(retraces)"
idle_cpu=$(calc "($c1 - $c0) / $clk_tck / ($t1 - $t0) * 100")
poll_rate=$(calc "($r1 - $r0) / ($rt1 - $rt0)")

# The mix-up: 160 cells re-rolled one clock tick apart, about 9 s.
p0=$(presents); c0=$(cpu_ticks); t0=$(now)
xdotool mousemove $(at 265 6) click 1
sleep 9.5
p1=$(presents); c1=$(cpu_ticks); t1=$(now)
mix_cpu=$(calc "($c1 - $c0) / $clk_tck / ($t1 - $t0) * 100")
mix_fps=$(calc "($p1 - $p0) / ($t1 - $t0)")

peak_kib=$(awk '/^VmHWM/ {print $2}' "/proc/$kwad_pid/status")

xdotool mousemove $(at 300 6) click 1  # QUIT
for _ in $(seq 100); do kill -0 "$kwad_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$kwad_pid" || status=$?
kwad_pid=""

echo "kwad under Xvfb 1280x1024, window ${WIDTH}x${HEIGHT}, $(awk '$1 == "renderer" {print $2}' "$stats") renderer"
printf "first frame shown        %7.0f ms after launch\n" "$(calc "($first - $launch) * 1000")"
printf "play loop poll rate      %7.2f per second (goal 70 +- 1)\n" "$poll_rate"
printf "idle CPU, play loop      %7.2f %% of one core over 10 s (goal < 1)\n" "$idle_cpu"
printf "CPU during the mix-up    %7.2f %% of one core, %.1f frames drawn a second\n" "$mix_cpu" "$mix_fps"
printf "peak memory (VmHWM)      %7.1f MiB\n" "$(calc "$peak_kib / 1024")"
echo "exit status after QUIT   $status"
