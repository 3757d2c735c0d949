#!/bin/bash
# make uninstall removes exactly what the install wrote: every file of the
# list the install keeps in the prefix, and the game's own data folder, and
# nothing the prefix held before (another program's desktop entry) or gained
# since (a file of the user's in the game's folder, which then stays with
# its folder).
#   uninstall_test.sh BUILD_DIR UNINSTALL_SCRIPT
set -uo pipefail
build=$1
uninstall=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kwad-uninstall.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
files() { (cd "$prefix" && find . -type f -o -type l | sort); }

mkdir -p "$prefix/share/applications"
echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"
before=$(files)
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "install"
[ -x "$prefix/bin/kwad" ] || fail "install wrote no bin/kwad"
cmake -DPREFIX="$prefix" -P "$uninstall" >/dev/null || fail "uninstall failed"
[ "$(files)" = "$before" ] || fail "after uninstall the prefix holds: $(files)"
[ ! -e "$prefix/share/rolo-plumo" ] || fail "the game's data folder is still there"

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "install again"
echo mine >"$prefix/share/rolo-plumo/notes.txt"
cmake -DPREFIX="$prefix" -P "$uninstall" >/dev/null || fail "uninstall failed"
[ "$(files)" = "$(printf '%s\n' "$before" ./share/rolo-plumo/notes.txt | sort)" ] ||
  fail "a file the install did not write went, or one it wrote stayed: $(files)"

rm -rf "$prefix/share/rolo-plumo"
out=$(cmake -DPREFIX="$prefix" -P "$uninstall" 2>&1) && fail "uninstall of nothing installed succeeded"
grep -q "nothing to uninstall" <<<"$out" || fail "uninstall of nothing installed says: $out"
[ "$(files)" = "$before" ] || fail "uninstall of nothing installed changed the prefix"
echo "ok"
