#!/bin/bash
# The package's control fields and files: named and filed as a game, its
# libraries found by dpkg-shlibdeps, and everything `make install` puts in
# place under /usr, the data byte for byte, with Debian's copyright file and
# changelog, a stripped program and nothing outside /usr.
#   contents_test.sh PACKAGE_DIR SOURCE_DIR DATA_FILE...
# (the data files as data/files.cmake lists them)
set -euo pipefail
debs=("$1"/*.deb)
src=$2
data_files=("${@:3}")
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ "${#data_files[@]}" -gt 0 ] || fail "no data files named"
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package in $1: ${debs[*]}"
deb=${debs[0]}
work=$(mktemp -d "${TMPDIR:-/tmp}/kwad-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

field() { dpkg-deb --field "$deb" "$1"; }
version=$(sed -n 's/^project(RoloPlumo VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
for want in "Package rolo-plumo" "Section games" "Priority optional" \
  "Architecture $(dpkg --print-architecture)" "Version $version-1"; do
  read -r name value <<<"$want"
  [ "$(field "$name")" = "$value" ] || fail "$name: \"$(field "$name")\", not \"$value\""
done
depends=$(field Depends)
echo "Depends: $depends"
for lib in libc6 libsdl2-2.0-0 libpng16-16; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends names no $lib"
done
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer \"$(field Maintainer)\""
[ -n "$(field Description)" ] || fail "no Description"

dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./||' >"$work/contents"
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$src/app/rolo-plumo.metainfo.xml")
expected=(
  usr/bin/kwad
  usr/share/applications/rolo-plumo.desktop
  "usr/share/metainfo/$id.metainfo.xml"
  usr/share/icons/hicolor/128x128/apps/rolo-plumo.png
  usr/share/man/man6/kwad.6.gz
  usr/share/doc/rolo-plumo/copyright
  usr/share/doc/rolo-plumo/changelog.Debian.gz
)
for f in "${data_files[@]}"; do expected+=("usr/share/rolo-plumo/$f"); done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package holds no $path"
done
grep -q 'installed-files.txt' "$work/contents" && fail "the package holds make install's list of files"
if grep -v '^usr/' "$work/contents" | grep -v '^$' >"$work/outside"; then
  fail "files outside /usr: $(paste -sd ' ' "$work/outside")"
fi

dpkg-deb -x "$deb" "$work/root"
root=$work/root
[ -x "$root/usr/bin/kwad" ] || fail "usr/bin/kwad is not executable"
readelf -S "$root/usr/bin/kwad" | grep -Eq '\.symtab|\.debug_' && fail "usr/bin/kwad is not stripped"
for f in "${data_files[@]}"; do
  cmp -s "$src/data/$f" "$root/usr/share/rolo-plumo/$f" || fail "usr/share/rolo-plumo/$f differs from data/$f"
done
cmp -s "$src/app/rolo-plumo.desktop" "$root/usr/share/applications/rolo-plumo.desktop" ||
  fail "the desktop entry differs from app/rolo-plumo.desktop"
cmp -s "$src/app/rolo-plumo.png" "$root/usr/share/icons/hicolor/128x128/apps/rolo-plumo.png" ||
  fail "the icon differs from app/rolo-plumo.png"
# Compressed with -n: no name and no time stamp, so the package builds the same twice.
for gz in usr/share/man/man6/kwad.6.gz usr/share/doc/rolo-plumo/changelog.Debian.gz; do
  gzip -t "$root/$gz" || fail "$gz is not a whole gzip file"
  [ "$(od -An -tu4 -j4 -N4 "$root/$gz" | tr -d ' ')" = 0 ] || fail "$gz carries a time stamp"
done
gzip -dc "$root/usr/share/man/man6/kwad.6.gz" | cmp -s - "$src/app/kwad.6" ||
  fail "the manual page differs from app/kwad.6"
gzip -dc "$root/usr/share/doc/rolo-plumo/changelog.Debian.gz" | head -n 1 |
  grep -q "^rolo-plumo ($version-1) " || fail "the changelog's first entry is not $version-1"
echo "ok: $(wc -l <"$work/contents") entries"
