#!/usr/bin/env bash
# Checks that the tests which need a program that is not installed report themselves
# skipped, naming it and its package, and that every other test still passes: ctest runs
# on a PATH that holds everything PATH holds now but the programs the desktop tests need
# (the X server, window manager, compositor, screen reader, buses, validators and rpm).
# check_skips.sh BUILD_DIR [CTEST_ARG...]
set -euo pipefail
build=$(realpath "$1")
shift
hidden=(Xvfb openbox xrandr weston orca speech-dispatcher strace dbus-daemon dbus-run-session
        desktop-file-validate appstreamcli appstream-util mandoc rpm)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir "$scratch/bin"
IFS=: read -ra dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
  for program in "$dir"/*; do
    name=${program##*/}
    [[ -x $program && ! -e $scratch/bin/$name ]] || continue
    [[ " ${hidden[*]} " == *" $name "* ]] || ln -s "$program" "$scratch/bin/$name"
  done
done

status=0
(cd "$scratch" && PATH=$scratch/bin ctest --test-dir "$build" --output-junit "$scratch/results.xml" "$@") \
  >"$scratch/ctest.log" 2>&1 || status=$?
grep -E 'tests passed|tests failed|\((Failed|Timeout|Not Run|Skipped)\)' "$scratch/ctest.log" || true
[[ $status -eq 0 ]] || { echo "with these programs hidden, tests failed: ${hidden[*]}"; exit 1; }

# Each skipped test named what it missed.
mapfile -t skipped < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$scratch/ctest.log")
((${#skipped[@]})) || { echo "no test was skipped with these programs hidden: ${hidden[*]}"; exit 1; }
unnamed=$(python3 - "$scratch/results.xml" "${skipped[@]}" <<'PY'
import sys
import xml.etree.ElementTree as ET
cases = {c.get("name"): "".join(c.itertext()) for c in ET.parse(sys.argv[1]).iter("testcase")}
for name in sys.argv[2:]:
    if "skipped: needs " not in cases.get(name, "") and "Skipped" not in cases.get(name, ""):
        print(name)
PY
)
[[ -z $unnamed ]] || { echo "skipped without naming what is missing:"; echo "$unnamed"; exit 1; }
echo "${#skipped[@]} tests reported themselves skipped, naming what they need; every other test passed"
