#!/bin/bash
# make fresh-check: what a new user meets. Makes a minimal Debian 12
# (debootstrap --variant=minbase, then only build-essential, cmake, git and
# make) in a folder, clones this checkout's HEAD into it, and runs the
# README's `make test` and then `make package` there as a user would. Prints
# each step's exit status and time; the logs stay in build/fresh-check/.
# Every mount and folder it made is gone when it ends.
#   fresh-check.sh            (as root)
# FRESH_MIRROR: the Debian mirror (default http://deb.debian.org/debian).
# FRESH_CPUS=N: run the builds and tests on the first N processors only, as
# a smaller machine would (make and ctest size their jobs by them).
set -uo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "make fresh-check needs root (debootstrap and chroot): run it as root" >&2
  exit 1
fi

checkout=$(cd "$(dirname "$0")/.." && pwd)
mirror=${FRESH_MIRROR:-http://deb.debian.org/debian}
logs=$checkout/build/fresh-check
"$checkout/tools/install-deps.sh" --fresh-check || exit 1
mkdir -p "$logs"
rm -f "$logs"/*.log

work=$(mktemp -d /var/tmp/kwad-fresh-check.XXXXXX)
root=$work/root
mounts=()

cleanup() {
  local i pid
  # What the tests left running inside (an X server, a browser) holds its mounts.
  for pid in $(ls /proc | grep '^[0-9]*$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -KILL "$pid" 2>/dev/null
  done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}"
  done
  # Never delete through a mount that is still there: that would be the host's.
  if grep -q " $work/" /proc/mounts; then
    echo "fresh-check: $work still has mounts; left in place" >&2
    return
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mount_in_root() {  # mount_in_root TARGET MOUNT-ARGS...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target" && mounts+=("$target")
}

failed=0
# step NAME LOG COMMAND...: runs it, prints its status and time.
step() {
  local name=$1 log=$2 start status
  shift 2
  start=$(date +%s)
  "$@" >"$log" 2>&1
  status=$?
  printf '%-42s exit %d  %4d s  (%s)\n' "$name" "$status" $(($(date +%s) - start)) "$log"
  if [ "$status" -ne 0 ]; then
    failed=1
    tail -n 20 "$log" | sed 's/^/    /'
  fi
  return "$status"
}

cpus=()
if [ -n "${FRESH_CPUS:-}" ]; then
  cpus=(taskset -c "0-$((FRESH_CPUS - 1))")
fi

in_root() {
  "${cpus[@]}" chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

prepare_root() {
  mount_in_root /proc -t proc proc &&
    mount_in_root /sys -t sysfs sysfs &&
    mount_in_root /dev --bind /dev &&
    mount_in_root /dev/pts --bind /dev/pts &&
    mount_in_root /dev/shm -t tmpfs tmpfs &&
    cp /etc/resolv.conf "$root/etc/resolv.conf" &&
    cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
}

head=$(git -C "$checkout" rev-parse --short HEAD)
echo "fresh-check of $head in $work${FRESH_CPUS:+ on $FRESH_CPUS processors}"
step "debootstrap minbase bookworm" "$logs/debootstrap.log" \
  debootstrap --variant=minbase bookworm "$root" "$mirror" &&
  step "mounts and apt sources" "$logs/prepare.log" prepare_root &&
  step "apt-get: build-essential cmake git make" "$logs/base.log" \
    in_root sh -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q build-essential cmake git make' &&
  step "git clone" "$logs/clone.log" \
    git clone -q --no-local "$checkout" "$root/root/rolo-plumo" &&
  {
    step "make test" "$logs/test.log" in_root sh -c 'cd /root/rolo-plumo && make test'
    step "make package" "$logs/package.log" in_root sh -c 'cd /root/rolo-plumo && make package'
  }
[ "$failed" -eq 0 ] && echo "fresh-check: passed" || echo "fresh-check: FAILED"
exit "$failed"
