# shellcheck shell=bash disable=SC2154 # $work and the like are run.sh's
# Sourced by run.sh: what a process costs, read from /proc.
#
# Run time is the first field of /proc/PID/task/TID/schedstat (ns spent on a
# CPU), summed over the threads, so GL and audio threads count too. A thread
# that ends takes its counts with it, so while a span is open a sampler reads
# every thread ten times a second and each thread counts up to the largest
# value seen: an audio thread that lives for one tone is still counted.
# Context switches are each thread's voluntary + nonvoluntary count from its
# status file, kept the same way.
#
# Needs: $work (a scratch directory), $clk_tck, and started, kill_owned and
# measure_for from run.sh.

declare -A span_t0 span_t1 span_k0 span_k1 span_sampler

# "tid run_ns switches", one line per thread of PID; nothing once it is gone.
thread_counts() {
  local dir run rest key value switches
  for dir in /proc/"$1"/task/*; do
    read -r run rest 2>/dev/null <"$dir/schedstat" || continue
    switches=0
    while read -r key value; do
      case $key in
        voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) switches=$((switches + value)) ;;
      esac
    done 2>/dev/null <"$dir/status" || continue
    echo "${dir##*/} $run $switches"
  done
}

# The fields of /proc/PID/stat after the name (which may hold spaces) into
# the array stat: state is ${stat[0]}, the parent ${stat[1]}, utime and
# stime ${stat[11]} and ${stat[12]}.
read_stat() {
  local line
  stat=()
  read -r line 2>/dev/null <"/proc/$1/stat" || return 1
  read -ra stat <<<"${line##*) }"
}

# User + system clock ticks of the whole process, ended threads included.
process_ticks() {
  local stat
  read_stat "$1" || return 1
  echo $((stat[11] + stat[12]))
}

# The parent of process PID, empty once it is gone.
parent_of() {
  local stat
  read_stat "$1" && echo "${stat[1]}"
  return 0
}

thread_count() {
  local tasks=(/proc/"$1"/task/*)
  [ -e "${tasks[0]}" ] || return 1
  echo "${#tasks[@]}"
}

# A field of /proc/PID/status in MiB (VmRSS, VmHWM).
status_mib() {
  awk -v key="$2:" '$1 == key {printf "%.1f\n", $2 / 1024; found = 1} END {exit !found}' \
    "/proc/$1/status" 2>/dev/null
}

# Process PID runs and is this shell's child, so not a number the system has
# given to another process since ours ended.
alive() {
  local stat
  read_stat "$1" && [ "${stat[0]}" != Z ] && [ "${stat[1]}" = $$ ]
}

# Opens span NAME over process PID: counts now, and a sampler until span_end.
span_begin() {
  local name=$1 pid=$2 file=$work/span.$1
  thread_counts "$pid" >"$file.start"
  span_k0[$name]=$(process_ticks "$pid" || echo 0)
  span_t0[$name]=$EPOCHREALTIME
  (while sleep 0.1; do thread_counts "$pid"; done) >"$file.samples" 2>/dev/null &
  span_sampler[$name]=$!
  started "$!"
}

span_end() {
  local name=$1 pid=$2 file=$work/span.$1
  thread_counts "$pid" >"$file.end"
  span_k1[$name]=$(process_ticks "$pid" || echo "${span_k0[$name]}")
  span_t1[$name]=$EPOCHREALTIME
  kill_owned "${span_sampler[$name]}"
  wait "${span_sampler[$name]}" 2>/dev/null || true
}

# Span NAME as "seconds run_ms_per_s cpu_pct switches_per_s tick_cpu_pct".
# A thread counts from its value at the start, or from 0 if it began later.
span_figures() {
  local name=$1 file=$work/span.$1
  awk -v t0="${span_t0[$name]}" -v t1="${span_t1[$name]}" -v k0="${span_k0[$name]}" \
    -v k1="${span_k1[$name]}" -v hz="$clk_tck" '
    FILENAME ~ /\.start$/ { base_run[$1] = $2; base_sw[$1] = $3; next }
    NF == 3 {
      if ($2 + 0 > run[$1]) run[$1] = $2 + 0
      if ($3 + 0 > sw[$1]) sw[$1] = $3 + 0
    }
    END {
      for (t in run) { ns += run[t] - base_run[t]; switches += sw[t] - base_sw[t] }
      s = t1 - t0
      printf "%.3f %.4f %.3f %.2f %.3f\n", s, ns / 1e6 / s, ns / 1e7 / s, switches / s,
             (k1 - k0) / hz / s * 100
    }' "$file.start" "$file.samples" "$file.end"
}

# Waits up to SECONDS until PID, started a moment ago, has settled: under
# 10 % of a core over half a second. Returns 1 if it ends or never settles.
wait_settled() {
  local pid=$1 deadline=$((SECONDS + $2)) cpu
  while [ "$SECONDS" -lt "$deadline" ]; do
    span_begin settle "$pid"
    measure_for 0.5
    span_end settle "$pid"
    alive "$pid" || return 1
    read -r _ _ cpu _ _ <<<"$(span_figures settle)"
    awk -v c="$cpu" 'BEGIN {exit !(c < 10)}' && return 0
  done
  return 1
}
