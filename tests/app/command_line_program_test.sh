#!/bin/bash
# The program's command line as a user meets it: --help and --version print
# and end with status 0 without opening a window (there is no display here
# to open one on), a mistake gives one line with a hint on stderr and status
# 2, so does a recording that cannot be read or made, and a failure to write
# the help is status 1.
#   command_line_program_test.sh KWAD
set -uo pipefail
kwad=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kwad-sdl-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# run ARGS...: rc, $work/out, $work/err
run() {
  (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 timeout 30 "$kwad" "$@") >"$work/out" 2>"$work/err"
  rc=$?
}

run --help
[ "$rc" -eq 0 ] || fail "--help: exit status $rc"
[ ! -s "$work/err" ] || fail "--help wrote to stderr: $(cat "$work/err")"
head -n 1 "$work/out" | grep -qx 'Usage: kwad \[OPTION\]' || fail "--help: no usage line"
for part in 'Keys:' 'Exit status:' "  $work"; do
  grep -qF -- "$part" "$work/out" || fail "--help does not show '$part'"
done
[ -z "$(ls -A "$work" | grep -v -e '^out$' -e '^err$')" ] || fail "--help left files behind"

run --version
[ "$rc" -eq 0 ] || fail "--version: exit status $rc"
[ "$(cat "$work/out")" = "kwad (Rolo Plumo) 1.0" ] || fail "--version printed: $(cat "$work/out")"

for args in "--bogus" "stray" "-q"; do
  run $args
  [ "$rc" -eq 2 ] || fail "$args: exit status $rc, not 2"
  [ ! -s "$work/out" ] || fail "$args wrote to stdout"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$args: not one line on stderr: $(cat "$work/err")"
  grep -q "try 'kwad --help'" "$work/err" || fail "$args: no hint to --help"
done

# A recording that cannot be read, or a recording that cannot be made: one
# line naming the file and status 2, before any window (there is no display
# here: reaching for one would say so, with status 1), and nothing written.
mkdir "$work/folder"
: >"$work/empty.rec"
echo "not one" >"$work/text.rec"
for args in "--replay empty.rec" "--replay folder" "--replay missing.rec" "--replay text.rec" \
  "--record folder" "--record missing/new.rec"; do
  run $args
  file=${args#* }
  [ "$rc" -eq 2 ] || fail "$args: exit status $rc, not 2 ($(cat "$work/err"))"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$args: not one line on stderr: $(cat "$work/err")"
  grep -qF -- "$file" "$work/err" || fail "$args: the line does not name $file: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$args wrote to stdout"
done
[ -z "$(ls -A "$work/folder")" ] || fail "--record wrote into the folder"
[ ! -s "$work/empty.rec" ] && [ "$(cat "$work/text.rec")" = "not one" ] || fail "a recording read was changed"
[ ! -e "$work/missing" ] || fail "--record made a folder"

# A recording to make where no window can open: the file is made only once
# the window is, so an earlier recording there stays as it was.
echo "an earlier game" >"$work/earlier.rec"
run --record earlier.rec
[ "$rc" -eq 1 ] || fail "--record without a display: exit status $rc, not 1"
[ "$(cat "$work/earlier.rec")" = "an earlier game" ] || fail "--record emptied an earlier recording"
run --record new.rec
[ ! -e "$work/new.rec" ] || fail "--record made a file for a run that never started"

(exec env ASAN_OPTIONS=detect_leaks=0 "$kwad" --help >/dev/full 2>"$work/err")
rc=$?
[ "$rc" -eq 1 ] || fail "--help to a full disk: exit status $rc, not 1"
echo "ok"
