# shellcheck shell=bash
# Shell helpers shared by the window tests and the window benchmark.

# The window's geometry into X, Y, WIDTH, HEIGHT; fails, leaving them empty,
# when the window cannot be read (it may just have been destroyed). The
# position is on the root window: under a window manager's frame, xdotool's
# getwindowgeometry counts the frame's offset twice.
read_geometry() {
  local out key value
  X="" Y="" WIDTH="" HEIGHT=""
  out=$(xwininfo -id "$1" 2>/dev/null) || return 1
  while IFS=':' read -r key value; do
    value=${value// /}
    case $key in
      *"Absolute upper-left X") X=$value ;;
      *"Absolute upper-left Y") Y=$value ;;
      *Width) WIDTH=$value ;;
      *Height) HEIGHT=$value ;;
    esac
  done <<<"$out"
  [[ $X =~ ^-?[0-9]+$ && $Y =~ ^-?[0-9]+$ && $WIDTH =~ ^[0-9]+$ && $HEIGHT =~ ^[0-9]+$ ]] &&
    [ "$WIDTH" -gt 0 ] && [ "$HEIGHT" -gt 0 ]
}

# The one mapped window that xdotool search ARGS... finds, found twice in a
# row with a readable geometry: WID, X, Y, WIDTH, HEIGHT. Returns 1 after
# SECONDS, or when the command ALIVE (given the pid) says process WATCH_PID
# has ended.
#   find_window ALIVE WATCH_PID SECONDS ARGS...
find_window() {
  local alive=$1 watch_pid=$2 deadline=$((SECONDS + $3)) ids seen=""
  shift 3
  WID=""
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$alive" "$watch_pid" || return 1
    ids=$(xdotool search --all --onlyvisible "$@" 2>/dev/null || true)
    if [ "$(wc -w <<<"$ids")" -eq 1 ] && read_geometry "$ids"; then
      if [ "$ids" = "$seen" ]; then
        WID=$ids
        return 0
      fi
      seen=$ids
    else
      seen=""
    fi
    sleep 0.05
  done
  return 1
}
