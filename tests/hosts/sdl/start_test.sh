#!/bin/bash
# From launch to QUIT the program starts no other program and reads no
# Compose table, with neither a session bus address nor a Compose file set,
# as on a desktop session started without D-Bus: libdbus would otherwise
# fork to try `dbus-launch`, and Xlib's input method would parse the
# locale's table. Seen by strace -f.
#   start_test.sh KWAD PROBE DATA_DIR
source "$(dirname "$0")/window_lib.sh"

start_xvfb
data=$(make_data)

# A `dbus-launch` first in PATH, which says so if anything starts it.
mkdir "$WORK/bin"
printf '#!/bin/sh\ntouch "%s/dbus-launch-ran"\nexit 1\n' "$WORK" >"$WORK/bin/dbus-launch"
chmod +x "$WORK/bin/dbus-launch"

trace=$WORK/trace
(cd "$data" && exec env -u DBUS_SESSION_BUS_ADDRESS -u XCOMPOSEFILE PATH="$WORK/bin:$PATH" \
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  strace -f -qq -o "$trace" -e trace=execve,fork,vfork,clone,clone3,openat,read,close "$KWAD") \
  >"$WORK/kwad.out" 2>"$WORK/kwad.err" &
STRACE_PID=$!
# The window helpers follow the program itself: the first process traced.
for _ in $(seq 100); do
  KWAD_PID=$(awk 'NR == 1 {print $1}' "$trace" 2>/dev/null || true)
  [ -n "$KWAD_PID" ] && break
  sleep 0.1
done
[ -n "$KWAD_PID" ] || fail "strace traced nothing"

wait_window
wait_logo logo
press_key space
wait_board board
click_screen 300 6  # QUIT
KWAD_PID=$STRACE_PID  # its status is the program's
wait_exit 30
[ "$KWAD_RC" -eq 0 ] || fail "exit status $KWAD_RC"

# A new process is a clone without CLONE_THREAD; a thread is not one.
children=$(grep -E '(clone3?|v?fork)\(' "$trace" | grep -v CLONE_THREAD || true)
[ -z "$children" ] || fail "the program started a process: $children"
execs=$(grep -c 'execve(' "$trace" || true)
[ "$execs" -eq 1 ] || fail "$execs programs run, not 1: $(grep 'execve(' "$trace")"
[ ! -e "$WORK/dbus-launch-ran" ] || fail "dbus-launch was run"
# Xlib may open the locale's table to see that it is there; a read of it
# (between its open and its close) is what costs.
read_compose=$(awk '
  /openat\(.*\/Compose"/ && $NF ~ /^[0-9]+$/ { open[$1 " " $NF] = 1; next }
  $2 ~ /^(read|close)\([0-9]+/ {
    call = $2; sub(/\(.*/, "", call)
    fd = $2; sub(/^[a-z]+\(/, "", fd); sub(/[,)].*/, "", fd)
    if (!(($1 " " fd) in open)) next
    if (call == "read") { print; exit }
    delete open[$1 " " fd]
  }' "$trace")
[ -z "$read_compose" ] || fail "a Compose table was read: $read_compose"
echo "no process started, no Compose table read"
echo "ok"
