#!/bin/sh
# Installs the Debian packages the build, the tests and the game need,
# asking apt-get only for those that are missing. --web: also the browser
# build's toolchain; --test: everything the tests need, the browser's too.
set -eu

packages="cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
libpng-dev nlohmann-json3-dev libsdl2-dev"
# The browser build (make web): emscripten's optimising link needs acorn.
web="emscripten node-acorn"
if [ "${1:-}" = "--web" ]; then
  packages="$packages $web"
fi
if [ "${1:-}" = "--test" ]; then
  # clang and its runtimes (libFuzzer, the sanitizers) build the fuzz targets.
  packages="$packages xvfb xdotool imagemagick x11-utils clang libclang-rt-14-dev"
  # The Debian package (make package, its tests): dpkg-shlibdeps finds its
  # dependencies; the metainfo, the desktop entry and the manual page are
  # checked with their own tools.
  packages="$packages dpkg-dev appstream desktop-file-utils groff-base"
  # The browser build's tests: the page in headless Chromium driven over
  # DevTools by Debian's Python websockets.
  packages="$packages $web chromium python3-websockets"
fi

missing=""
for p in $packages; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *" installed") ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
