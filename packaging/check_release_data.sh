#!/usr/bin/env bash
# Checks that everything naming the release names the newest one in NEWS, with its date:
# the manual page, the AppStream releases, the Debian changelog, the package and the
# version the window shows; and that NEWS's notes are read right, on notes of two
# releases whose dates date(1) turns into Debian's form on its own.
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
grep -qxF "set(CPACK_PACKAGE_VERSION \"$version\")" "$build/CPackConfig.cmake" ||
  fail "the package's version is $(grep 'CPACK_PACKAGE_VERSION ' "$build/CPackConfig.cmake")"
grep -qF "version = \"$version\";" "$build/generated/ui/version.h" ||
  fail "the window shows $(grep 'version =' "$build/generated/ui/version.h")"

# Two releases, an ampersand, and an item of three lines.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/NEWS" <<'NEWS'
Orvel Bingo 2.10, 2027-08-09

  * Cards & calls: one item
    of three
    lines.
  * Another item.

Orvel Bingo 2.9, 2027-01-31

  * The older release.
NEWS
cat >"$scratch/print.cmake" <<CMAKE
include($source/packaging/release_notes.cmake)
bingo_release_notes($scratch/NEWS "A Maintainer <a@example.org>")
file(WRITE $scratch/date "\${BINGO_RELEASE_DATE}")
file(WRITE $scratch/changelog "\${BINGO_DEBIAN_CHANGELOG}")
file(WRITE $scratch/releases "\${BINGO_APPSTREAM_RELEASES}")
CMAKE
cmake -P "$scratch/print.cmake"
day() { date -u -d "$1" '+%a, %d %b %Y'; }
expected_changelog="orvel-bingo (2.10) unstable; urgency=medium

  * Cards & calls: one item
    of three
    lines.
  * Another item.

 -- A Maintainer <a@example.org>  $(day 2027-08-09) 12:00:00 +0000

orvel-bingo (2.9) unstable; urgency=medium

  * The older release.

 -- A Maintainer <a@example.org>  $(day 2027-01-31) 12:00:00 +0000"
expected_releases='    <release version="2.10" date="2027-08-09">
      <description>
        <ul>
          <li>Cards &amp; calls: one item of three lines.</li>
          <li>Another item.</li>
        </ul>
      </description>
    </release>
    <release version="2.9" date="2027-01-31">
      <description>
        <ul>
          <li>The older release.</li>
        </ul>
      </description>
    </release>'
[[ $(cat "$scratch/date") == 2027-08-09 ]] || fail "two releases: the newest date read is $(cat "$scratch/date")"
[[ $(cat "$scratch/changelog") == "$expected_changelog" ]] ||
  { fail "two releases: the changelog differs (< expected, > made):"; diff <(echo "$expected_changelog") "$scratch/changelog" || true; }
[[ $(cat "$scratch/releases") == "$expected_releases" ]] ||
  { fail "two releases: the AppStream releases differ (< expected, > made):"; diff <(echo "$expected_releases") "$scratch/releases" || true; }

exit $failed
