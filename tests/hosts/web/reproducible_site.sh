#!/bin/sh
# The site builds the same, byte for byte, wherever it is built:
#   reproducible_site.sh SOURCE_DIR SITE_DIR WORK_DIR
# builds the page twice from clean (with KWAD_EMCMAKE, else the emcmake on
# PATH), once from SOURCE_DIR and once from a copy of it at another, longer
# path, each into a build folder of its own, and compares every file of the
# two sites with each other and with SITE_DIR, the configuration's own
# site. A path or a random value in any built file shows as a difference.
# Exits 1 on a difference.
set -eu
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR SITE_DIR WORK_DIR" >&2; exit 2; }
src=$1 site=$2 work=$3

rm -rf "$work"
copy=$work/elsewhere/with/a/longer/path/rolo-plumo
mkdir -p "$copy"
tar -C "$src" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -

# build NAME SOURCE: a clean build of the page's site in $work/NAME/site.
build() {
  "${KWAD_EMCMAKE:-emcmake}" cmake -S "$2" -B "$work/$1" -DCMAKE_BUILD_TYPE=Release -DKWAD_WEB_DIR="$work/$1/site" &&
    cmake --build "$work/$1" --target kwad_web_page -j 4
}
build here "$src" >"$work/here.log" 2>&1 &
here=$!
build there "$copy" >"$work/there.log" 2>&1 &
there=$!
status=0
wait $here || { echo "the build from $src failed:"; tail -20 "$work/here.log"; status=1; }
wait $there || { echo "the build from $copy failed:"; tail -20 "$work/there.log"; status=1; }
[ $status -eq 0 ] || exit 1

if ! diff -rq "$work/here/site" "$work/there/site"; then
  echo "FAILED: two clean builds in different folders differ"
  exit 1
fi
if ! diff -rq "$work/here/site" "$site"; then
  echo "FAILED: a clean build differs from the site in $site"
  exit 1
fi
echo "$(ls "$site" | wc -l) files, the same in both clean builds and in $site"
rm -rf "$work"
