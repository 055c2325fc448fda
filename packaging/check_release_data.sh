#!/usr/bin/env bash
# Checks that everything naming the release names the newest one in NEWS, with its date:
# the manual page, the AppStream releases, the Debian changelog, the package and the
# version the window shows.
# check_release_data.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1 build=$2
failed=0
fail() { echo "$*"; failed=1; }

read -r version date < <(sed -n '/^Orvel Bingo /{s/^Orvel Bingo \([0-9.]*\), \(.*\)/\1 \2/p;q}' "$source/NEWS")
echo "NEWS: $version, $date"

grep -qxF ".TH ORVEL-BINGO 6 $date \"Orvel Bingo $version\" \"Games\"" "$build/packaging/orvel-bingo.6" ||
  fail "the manual page's heading is $(head -1 "$build/packaging/orvel-bingo.6")"
first_release=$(grep -m1 '<release ' "$build/packaging/org.orvel.bingo.metainfo.xml")
[[ $first_release == *"<release version=\"$version\" date=\"$date\">"* ]] ||
  fail "AppStream's newest release is $first_release"
[[ $(head -1 "$build/packaging/changelog") == "orvel-bingo ($version) unstable; urgency=medium" ]] ||
  fail "the changelog begins $(head -1 "$build/packaging/changelog")"
[[ $(grep -m1 '^ -- ' "$build/packaging/changelog") == *"  $(date -u -d "$date" '+%a, %d %b %Y') 12:00:00 +0000" ]] ||
  fail "the changelog's newest date is $(grep -m1 '^ -- ' "$build/packaging/changelog")"
# The package's is the release's, or names a commit after it.
grep -qxE "set\(CPACK_PACKAGE_VERSION \"$version(\+[0-9]+\.g[0-9a-f]+)?\"\)" "$build/CPackConfig.cmake" ||
  fail "the package's version is $(grep 'CPACK_PACKAGE_VERSION ' "$build/CPackConfig.cmake")"
grep -qF "version = \"$version\";" "$build/generated/ui/version.h" ||
  fail "the window shows $(grep 'version =' "$build/generated/ui/version.h")"

exit $failed
