#!/usr/bin/env bash
# Checks that versions sort as releases follow each other, to Debian's, RPM's and pacman's
# own comparisons (dpkg, rpm's vercmp, libalpm's): a commit after a release
# (VERSION+N.gHASH) after the release and before the next, and every next release that
# NEWS takes after the one before; and that NEWS refuses a next release they would not
# sort after, such as 1.1 after 1.01.
# check_versions.sh SOURCE_DIR
set -euo pipefail
source=$1
for program in dpkg rpm; do
  command -v "$program" >/dev/null ||
    { echo "skipped: needs $program, from Debian's $program, which is not installed"; exit 77; }
done
alpm=$(/usr/bin/python3 -c 'import ctypes.util; print(ctypes.util.find_library("alpm") or "")')
[[ -n $alpm ]] || { echo "skipped: needs libalpm, from Debian's libalpm13, which is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

# -1, 0 or 1 as each tool compares A with B: "dpkg rpm pacman".
compare() {
  local dpkg=0
  dpkg --compare-versions "$1" lt "$2" && dpkg=-1
  dpkg --compare-versions "$1" gt "$2" && dpkg=1
  echo "$dpkg $(rpm --eval "%{lua:print(rpm.vercmp('$1', '$2'))}")" \
       "$(/usr/bin/python3 -c 'import ctypes, sys; print(ctypes.CDLL(sys.argv[1]).alpm_pkg_vercmp(sys.argv[2].encode(), sys.argv[3].encode()))' "$alpm" "$1" "$2")"
}

# Whether NEWS takes release B at the top, above A.
cat >"$scratch/read.cmake" <<CMAKE
include($source/packaging/release_notes.cmake)
bingo_release_notes($scratch/NEWS "A <a@example.org>")
CMAKE
news_takes() {
  printf 'Orvel Bingo %s, 2027-03-01\n\n  * Next.\n\nOrvel Bingo %s, 2026-12-22\n\n  * First.\n' "$2" "$1" >"$scratch/NEWS"
  cmake -P "$scratch/read.cmake" >/dev/null 2>&1
}

# Each pair in the order it comes: after a release its commits, then the next release.
for pair in 1.01:1.01+3.g3cb8225 1.01+3.g3cb8225:1.01+12.g0abc123 1.01+12.g0abc123:1.02 \
            1.01:1.02 1.09:1.10 1.10:1.11 1.99:2 1.02:1.2.1 2:2.0.1; do
  older=${pair%%:*} newer=${pair#*:}
  [[ $(compare "$older" "$newer") == "-1 -1 -1" ]] ||
    fail "$older before $newer: Debian, RPM and pacman say $(compare "$older" "$newer") (-1 for before)"
  if [[ $older$newer != *+* ]] && ! news_takes "$older" "$newer"; then
    fail "NEWS refuses $newer after $older"
  fi
done
# Next releases the tools sort with the one before, or before it: NEWS refuses them.
for pair in 1.01:1.1 1.10:1.1 1.1:1.01 1.02:1.01 2.0:2; do
  older=${pair%%:*} newer=${pair#*:}
  [[ $(compare "$older" "$newer") != *-1* ]] || fail "$older and $newer: some tool sorts $newer after $older"
  if news_takes "$older" "$newer"; then
    fail "NEWS takes $newer after $older, which Debian, RPM and pacman sort as $(compare "$older" "$newer")"
  fi
done
exit $failed
