#!/bin/sh
# Fuzzes each target for a bounded time: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# (every target the build made when none is named). New inputs go to
# BUILD_DIR/work/<target>, seeded from the target's seeds as the build lists
# them (BUILD_DIR/fuzz/<target>.seeds: its committed corpus and, for the
# script targets, tests/replay's scripts), which are only read; crashes,
# hangs and memory blow-ups go to BUILD_DIR/artifacts/<target>/. Prints each
# target's executions and coverage, and fails when any target found something.
set -eu

build=$1
seconds=$2
shift 2
if [ $# -eq 0 ]; then
  set -- $(cd "$build/fuzz" && ls -- *.seeds | sed 's/\.seeds$//')
fi

# The same limits as the corpus tests (fuzz/CMakeLists.txt).
timeout_s=10
rss_limit_mb=2048

found=""
summary=""
for target in "$@"; do
  binary="$build/fuzz/$target"
  seeds="$build/fuzz/$target.seeds"
  work="$build/work/$target"
  artifacts="$build/artifacts/$target"
  log="$build/logs/$target.log"
  if [ ! -x "$binary" ] || [ ! -f "$seeds" ]; then
    echo "fuzz/run.sh: $build holds no fuzz target $target" >&2
    exit 2
  fi
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  echo "== $target: fuzzing for $seconds s (log: $log)"
  status=0
  "$binary" -max_total_time="$seconds" -timeout="$timeout_s" -rss_limit_mb="$rss_limit_mb" \
    -print_final_stats=1 -artifact_prefix="$artifacts/" -seed_inputs="@$seeds" "$work" \
    >"$log" 2>&1 || status=$?
  last=$(grep -E '^#[0-9]+.*cov:' "$log" | tail -n 1 || true)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  line="$target: execs ${execs:-?}; ${last:-no coverage line}"
  if [ "$status" -ne 0 ]; then
    line="$line; FOUND (exit $status): $(ls "$artifacts" | tr '\n' ' ')"
    found="$found $target"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*invariant broken|.*runtime error|ALARM|==[0-9]+== ERROR)' \
      "$log" | head -n 5 || true
  fi
  echo "$line"
  summary="$summary$line
"
done

echo
echo "== Fuzzing summary ($seconds s each)"
printf '%s' "$summary"
if [ -n "$found" ]; then
  echo "Findings in:$found (inputs under $build/artifacts/)"
  exit 1
fi
