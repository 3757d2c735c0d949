# Shell helpers shared by the window tests and the window benchmark.

# The window's geometry into X, Y, WIDTH, HEIGHT; fails, leaving them empty,
# when the window cannot be read (it may just have been destroyed).
read_geometry() {
  local out key value
  X="" Y="" WIDTH="" HEIGHT=""
  out=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
  while IFS='=' read -r key value; do
    case $key in
      X) X=$value ;;
      Y) Y=$value ;;
      WIDTH) WIDTH=$value ;;
      HEIGHT) HEIGHT=$value ;;
    esac
  done <<<"$out"
  [[ $X =~ ^-?[0-9]+$ && $Y =~ ^-?[0-9]+$ && $WIDTH =~ ^[0-9]+$ && $HEIGHT =~ ^[0-9]+$ ]] &&
    [ "$WIDTH" -gt 0 ] && [ "$HEIGHT" -gt 0 ]
}
