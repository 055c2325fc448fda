#!/usr/bin/env bash
# Checks that the tests leave nothing outside their scratch directories: ctest runs with a
# TMPDIR of 100 characters, too long for a socket's path below it, in a mount namespace
# of its own where /tmp and /var/lib/xkb (where an X server run as root compiles its
# keymaps) start empty; afterwards both must hold nothing but TMPDIR itself, empty, and
# the X servers' shared socket directory, empty.
# Needs root, for the mount namespace.
# check_test_writes.sh BUILD_DIR [CTEST_ARG...]
set -euo pipefail
build=$(realpath "$1")
shift

if [[ ${BINGO_IN_PRIVATE_TMP-} != yes ]]; then
  [[ $(id -u) -eq 0 ]] || { echo "check_test_writes.sh: needs root, for a mount namespace" >&2; exit 2; }
  exec unshare --mount --propagation private env BINGO_IN_PRIVATE_TMP=yes "$0" "$build" "$@"
fi

mount -t tmpfs -o mode=1777 tmpfs /tmp
mount -t tmpfs -o mode=0755 tmpfs /var/lib/xkb
tmpdir=/tmp/a-temporary-directory-as-long-as-a-packagers-build-root-makes-it
tmpdir+=/$(printf '%*s' $((100 - ${#tmpdir} - 1)) '' | tr ' ' x)
mkdir -p "$tmpdir"
[[ ${#tmpdir} -eq 100 ]] || { echo "TMPDIR is ${#tmpdir} characters, not 100"; exit 2; }

status=0
TMPDIR=$tmpdir ctest --test-dir "$build" "$@" || status=$?

# /tmp/.X11-unix, the directory every X server on a machine shares, may stay, empty.
left=$(find /tmp /var/lib/xkb -mindepth 1 | grep -vxF -e "$(dirname "$tmpdir")" -e "$tmpdir" -e /tmp/.X11-unix || true)
if [[ -n $left ]]; then
  echo "the tests left these in /tmp and /var/lib/xkb:"
  echo "$left"
  status=1
else
  echo "the tests left nothing in /tmp and /var/lib/xkb, with a TMPDIR of ${#tmpdir} characters"
fi
exit $status
