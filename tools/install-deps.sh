#!/bin/sh
# Installs the Debian packages one purpose needs, asking apt-get only for
# those that are missing:
#   install-deps.sh [--build | --web | --package | --test | --fresh-check]
# --build (the default): build and play the game (make play, make install);
# --web: the browser build (make web, make serve); --package: the Debian
# package (make package); --test: everything make test builds and runs;
# --fresh-check: what make fresh-check needs on the host.
set -eu

usage() {
  echo "usage: $0 [--build | --web | --package | --test | --fresh-check]" >&2
  exit 2
}

# The game, its tools and its data: the compiler and CMake; libpng for the
# tools' PNG files and the window icon; nlohmann-json for the replay tool's
# JSON; SDL2 for the window, and Xlib with its MIT-SHM and XInput 2
# extensions for what the window asks the X server itself.
build="cmake make g++ pkg-config libpng-dev nlohmann-json3-dev libsdl2-dev libx11-dev libxext-dev libxi-dev"
# The browser build: Debian's emscripten; node-acorn for its optimising link
# (emscripten's JavaScript optimiser imports acorn); python3 to pack the
# page's data and to serve the site (make serve); ImageMagick to make the
# page's icons from the game's.
web="emscripten node-acorn python3 imagemagick"
# The Debian package: CPack's DEB generator runs `file` on every installed
# file; dpkg-shlibdeps (dpkg-dev) reads the program's library dependencies;
# lintian checks the package when it is built.
package="file dpkg-dev lintian"
# The tests beyond those: GoogleTest, GoogleMock and Google Benchmark; clang
# with its runtimes (libFuzzer, the sanitizers) for the fuzz targets; an X
# server, xdotool, ImageMagick's import, xprop and xmessage (x11-utils),
# openbox and strace for the window tests; the metainfo, desktop entry and
# manual page validators for the package tests; Chromium and Debian's Python
# websockets for the page in a headless browser; the X DAMAGE library for
# the benchmark's pointer-to-arrow latency.
test_only="libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
xvfb xdotool imagemagick x11-utils openbox strace appstream desktop-file-utils groff-base \
chromium python3-websockets libxdamage-dev"
# make fresh-check: a minimal Debian made in a folder, and git to clone into it.
fresh_check="debootstrap git"

case "${1:---build}" in
  --build) packages="$build" ;;
  --web) packages="$build $web" ;;
  --package) packages="$build $package" ;;
  --test) packages="$build $web $package $test_only" ;;
  --fresh-check) packages="$fresh_check" ;;
  *) usage ;;
esac
[ $# -le 1 ] || usage

missing=""
for p in $packages; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *" installed") ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "missing Debian packages:$missing; install them as root with: apt-get install$missing" >&2
  exit 1
fi

# apt-get, waiting while another package manager holds apt's locks (an
# unattended upgrade after boot does); any other failure ends the script.
apt_wait_seconds=${KWAD_APT_WAIT_SECONDS:-600}
apt_retry_seconds=${KWAD_APT_RETRY_SECONDS:-5}
apt() {
  errors=$(mktemp)
  waited=0
  said=""
  while :; do
    if $as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>"$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return 0
    fi
    if ! grep -q 'Could not get lock' "$errors" || [ "$waited" -ge "$apt_wait_seconds" ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return 1
    fi
    if [ -z "$said" ]; then
      echo "apt is busy (another package manager holds its lock); waiting up to $apt_wait_seconds s" >&2
      said=yes
    fi
    sleep "$apt_retry_seconds"
    waited=$((waited + (apt_retry_seconds > 0 ? apt_retry_seconds : 1)))
  done
}

echo "Installing:$missing"
apt update -q
# shellcheck disable=SC2086
apt install -y -q --no-install-recommends $missing
