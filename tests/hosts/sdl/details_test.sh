#!/bin/bash
# What a desktop learns about the real program's window: its WM_CLASS is the
# one the desktop entry names in StartupWMClass (so a launcher or a dock ties
# the window to the entry), and its icon (_NET_WM_ICON) is exactly the
# installed icon, size and pixels.
#   details_test.sh KWAD PROBE DATA_DIR DESKTOP_FILE ICON_PNG
source "$(dirname "$0")/window_lib.sh"
desktop=$(realpath "$4")
icon=$(realpath "$5")

wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || fail "$desktop names no StartupWMClass"

# The icon as _NET_WM_ICON holds it: width, height, then 0xAARRGGBB a pixel,
# one number a line.
read -r icon_w icon_h < <(identify -format '%w %h\n' "$icon") || fail "cannot read $icon"
{
  echo "$icon_w"
  echo "$icon_h"
  convert "$icon" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
} >"$WORK/icon.expected"
[ "$(wc -l <"$WORK/icon.expected")" -eq $((icon_w * icon_h + 2)) ] || fail "cannot decode $icon"

start_xvfb
start_kwad "$(make_data)"
wait_window

# Both properties are set once the window exists; wait until they read.
deadline=$((SECONDS + 30))
until xprop -id "$WID" WM_CLASS >"$WORK/wm_class" 2>/dev/null &&
  grep -q '^WM_CLASS(STRING) = ' "$WORK/wm_class" &&
  xprop -id "$WID" -notype 32c _NET_WM_ICON >"$WORK/icon.prop" 2>/dev/null &&
  grep -q '^_NET_WM_ICON = [0-9]' "$WORK/icon.prop"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the window has no WM_CLASS or no _NET_WM_ICON"
  sleep 0.1
done

# WM_CLASS(STRING) = "instance", "class"
cat "$WORK/wm_class"
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' "$WORK/wm_class")
[ "$class" = "$wm_class" ] || fail "window class \"$class\", desktop entry's StartupWMClass \"$wm_class\""

sed 's/^_NET_WM_ICON = //' "$WORK/icon.prop" | tr -d ' ' | tr ',' '\n' >"$WORK/icon.actual"
read -r got_w got_h < <(head -n 2 "$WORK/icon.actual" | paste -sd ' ')
echo "_NET_WM_ICON: ${got_w} x ${got_h}, $(($(wc -l <"$WORK/icon.actual") - 2)) pixels"
[ "$got_w $got_h" = "$icon_w $icon_h" ] ||
  fail "window icon ${got_w}x${got_h}, the icon file ${icon_w}x${icon_h}"
if ! cmp -s "$WORK/icon.expected" "$WORK/icon.actual"; then
  diff "$WORK/icon.expected" "$WORK/icon.actual" | head -n 5 >&2
  fail "the window icon's pixels differ from $icon"
fi
echo "ok"
