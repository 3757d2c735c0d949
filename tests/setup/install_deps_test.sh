#!/bin/bash
# tools/install-deps.sh as users meet it, with stand-ins for the system's
# commands so that nothing is installed: without root and without sudo it
# names the missing packages and the command to run as root, in one line,
# exit 1; while apt is locked by another program it says so once, waits,
# and goes on; another apt failure ends it.
#   install_deps_test.sh INSTALL_DEPS
set -uo pipefail
script=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/kwad-install-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
bin=$work/bin
mkdir "$bin"
# Only what the script may use, so a sudo elsewhere on the machine is not found.
for tool in sh cat grep rm mktemp sleep env; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
stub() {  # stub NAME BODY
  printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1"
  chmod +x "$bin/$1"
}
stub dpkg-query 'exit 1'  # nothing is installed
# apt-get fails with apt's lock message for as many calls as $work/locked counts down.
stub apt-get "echo \"apt-get \$*\" >>'$work/apt.log'
n=\$(cat '$work/locked' 2>/dev/null || echo 0)
if [ \"\$n\" -gt 0 ]; then
  echo \$((n - 1)) >'$work/locked'
  echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 42 (unattended-upgr)' >&2
  exit 100
fi
[ -e '$work/broken' ] && { echo 'E: Unable to locate package cmake' >&2; exit 100; }
exit 0"
run() {  # run USER-ID ARGS...
  stub id "echo $1"
  shift
  rm -f "$work/apt.log"
  (exec env -i PATH="$bin" KWAD_APT_RETRY_SECONDS=0 sh "$script" "$@") >"$work/out" 2>"$work/err"
  rc=$?
}

run 1000 --build
[ "$rc" -eq 1 ] || fail "no root, no sudo: exit status $rc, not 1"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "no root, no sudo: not one line: $(cat "$work/err")"
grep -q 'missing Debian packages: cmake make g++ .*libsdl2-dev .*libxext-dev libxi-dev; install them as root with: apt-get install cmake ' \
  "$work/err" || fail "no root, no sudo: the line does not name the packages and the command: $(cat "$work/err")"
[ ! -e "$work/apt.log" ] || fail "no root, no sudo: apt-get was run"

# Each purpose asks for its own list: the build's alone, or with the package's tools.
run 0 --build
[ "$rc" -eq 0 ] || fail "as root: exit status $rc"
grep -q 'libsdl2-dev' "$work/apt.log" || fail "--build does not install SDL"
grep -qE 'gtest|chromium|emscripten|lintian' "$work/apt.log" && fail "--build installs more than the build needs"
run 0 --package
grep -q 'install .* file dpkg-dev lintian' "$work/apt.log" || fail "--package misses CPack's tools"
grep -qE 'gtest|chromium|emscripten|clang' "$work/apt.log" && fail "--package installs the test tool chains"

echo 3 >"$work/locked"
run 0 --test
[ "$rc" -eq 0 ] || fail "apt locked for a while: exit status $rc: $(cat "$work/err")"
[ "$(grep -c 'apt is busy' "$work/err")" -eq 1 ] || fail "apt locked: not said once: $(cat "$work/err")"
grep -q 'install' "$work/apt.log" || fail "apt locked: the install never ran"

echo 1000 >"$work/locked"
stub id 'echo 0'
(exec env -i PATH="$bin" KWAD_APT_RETRY_SECONDS=1 KWAD_APT_WAIT_SECONDS=2 sh "$script" --build) \
  >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -ne 0 ] || fail "apt locked for good: the script said it succeeded"
grep -q 'Could not get lock' "$work/err" || fail "apt locked for good: apt's reason not shown"

rm -f "$work/locked"
touch "$work/broken"
run 0 --build
[ "$rc" -ne 0 ] || fail "apt failed: the script said it succeeded"
grep -q 'Unable to locate package' "$work/err" || fail "apt failed: its message was lost"
[ "$(grep -c . "$work/apt.log")" -eq 1 ] || fail "apt failed: retried a failure that is no lock"
echo "ok"
