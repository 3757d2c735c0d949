#!/bin/bash
# What the package installs for desktops and for man(1), checked by the
# tools that read it: the AppStream metainfo (appstreamcli, no network), the
# desktop entry (desktop-file-validate), the manual page (groff with every
# warning on). Each must pass without a single message.
#   metadata_test.sh APP_DIR
set -uo pipefail
app=$1
status=0

check() {
  local what=$1 out rc
  shift
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" -ne 0 ] || [ -n "$out" ]; then
    echo "FAIL: $what (status $rc):" >&2
    echo "$out" >&2
    status=1
  else
    echo "ok: $what"
  fi
}

# Errors, warnings and infos fail; pedantic notes are shown, not counted.
out=$(appstreamcli validate --no-net --pedantic --explain "$app/rolo-plumo.metainfo.xml" 2>&1)
rc=$?
if [ "$rc" -ne 0 ] || grep -q '^[EWI]: ' <<<"$out"; then
  echo "FAIL: appstreamcli validate (status $rc):" >&2
  echo "$out" >&2
  status=1
else
  grep '^P: ' <<<"$out" || true
  echo "ok: metainfo"
fi
check "desktop entry" desktop-file-validate "$app/rolo-plumo.desktop"
check "manual page" env LC_ALL=C.UTF-8 groff -t -man -Tutf8 -ww -z "$app/kwad.6"

# The metainfo launches the desktop entry the package installs.
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' \
  "$app/rolo-plumo.metainfo.xml")
[ "$launchable" = "rolo-plumo.desktop" ] || {
  echo "FAIL: the metainfo launches \"$launchable\", not rolo-plumo.desktop" >&2
  status=1
}
exit $status
