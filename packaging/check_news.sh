#!/usr/bin/env bash
# Checks how NEWS is read: two releases whose notes hold what CMake's lists and regular
# expressions or XML would trip over come out whole in the Debian changelog and the
# AppStream releases; a NEWS that cannot be read right fails configuring with a line that
# says why; the day of the week of a date in every month agrees with date(1); and
# make dist names its tarball after the newest release, on one line.
# check_news.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

# Reads $scratch/NEWS as configuring does; the outcome in $scratch/out.
cat >"$scratch/print.cmake" <<CMAKE
include($source/packaging/release_notes.cmake)
bingo_release_notes($scratch/NEWS "A Maintainer <a@example.org>")
file(WRITE $scratch/date "\${BINGO_RELEASE_DATE}")
file(WRITE $scratch/changelog "\${BINGO_DEBIAN_CHANGELOG}")
file(WRITE $scratch/releases "\${BINGO_APPSTREAM_RELEASES}")
CMAKE
read_news() { rm -f "$scratch/date"; cmake -P "$scratch/print.cmake" >"$scratch/out" 2>&1; }
day() { date -u -d "$1" '+%a, %d %b %Y'; }

cat >"$scratch/NEWS" <<'NEWS'
Orvel Bingo 2.10, 2027-08-09

  * Cards & calls [one item
    of three] <lines> with \1 and a \
    backslash.
  * An [unbalanced bracket.

Orvel Bingo 2.9, 2027-01-31

  * The older release.
NEWS
read_news || fail "two releases: configuring failed: $(cat "$scratch/out")"
expected_changelog="orvel-bingo (2.10) unstable; urgency=medium

  * Cards & calls [one item
    of three] <lines> with \\1 and a \\
    backslash.
  * An [unbalanced bracket.

 -- A Maintainer <a@example.org>  $(day 2027-08-09) 12:00:00 +0000

orvel-bingo (2.9) unstable; urgency=medium

  * The older release.

 -- A Maintainer <a@example.org>  $(day 2027-01-31) 12:00:00 +0000"
expected_releases='    <release version="2.10" date="2027-08-09">
      <description>
        <p>Cards &amp; calls [one item of three] &lt;lines&gt; with \1 and a \ backslash.</p>
        <p>An [unbalanced bracket.</p>
      </description>
    </release>
    <release version="2.9" date="2027-01-31">
      <description>
        <p>The older release.</p>
      </description>
    </release>'
[[ $(cat "$scratch/date" 2>/dev/null) == 2027-08-09 ]] || fail "two releases: the newest date read is $(cat "$scratch/date" 2>/dev/null)"
[[ $(cat "$scratch/changelog" 2>/dev/null) == "$expected_changelog" ]] ||
  { fail "two releases: the changelog differs (< expected, > made):"; diff <(echo "$expected_changelog") "$scratch/changelog" || true; }
[[ $(cat "$scratch/releases" 2>/dev/null) == "$expected_releases" ]] ||
  { fail "two releases: the AppStream releases differ (< expected, > made):"; diff <(echo "$expected_releases") "$scratch/releases" || true; }

# A backslash and a digit in a further line of an item, which the replacement of a regular
# expression would read as a group.
printf 'Orvel Bingo 1.02, 2027-03-01\n\n  * Groups\n    \\1 and \\2.\n' >"$scratch/NEWS"
if ! read_news; then
  fail "a \\1 in a note: configuring failed: $(cat "$scratch/out")"
elif ! grep -qxF '        <p>Groups \1 and \2.</p>' "$scratch/releases"; then
  fail "a \\1 in a note: the AppStream releases say:"; cat "$scratch/releases"
fi

# NEWS that cannot be read right, and the reason configuring must give: "NEWS|reason".
faults=(
  $'Orvel Bingo 1.1, 2027-03-01\n\n  * Next.\n\nOrvel Bingo 1.01, 2026-12-22\n\n  * First.|release 1.1 is not newer than 1.01'
  $'Orvel Bingo 1.01, 2027-03-01\n\n  * Next.\n\nOrvel Bingo 1.02, 2026-12-22\n\n  * First.|release 1.01 is not newer than 1.02'
  $'Orvel Bingo 1.02, 2027-02-29\n\n  * Next.|has no day 29 in its month'
  $'Orvel Bingo 1.02, 2027-13-01\n\n  * Next.|has no month 13'
  $'Orvel Bingo 1.02, 2027-03-01\n\n  * A note; with a semicolon.|a semicolon'
  $'Orvel Bingo 1.02 2027-03-01\n\n  * Next.|is no release line'
  $'  * Before any release.\n\nOrvel Bingo 1.02, 2027-03-01|notes before the first release line'
  $'Orvel Bingo 1.02, 2027-03-01\n\nA line of no item.|is neither a release line nor an item'
  $'\n\n|no release'
)
for fault in "${faults[@]}"; do
  printf '%s\n' "${fault%|*}" >"$scratch/NEWS"
  reason=${fault##*|}
  if read_news; then
    fail "configuring passed where it must say \"$reason\", on NEWS:"; cat "$scratch/NEWS"
  elif [[ $(tr -s ' \n' '  ' <"$scratch/out") != *"$reason"* ]]; then  # CMake wraps its messages
    fail "configuring failed without \"$reason\" on NEWS:"; cat "$scratch/NEWS"; cat "$scratch/out"
  fi
done

# The day of the week in every month, the last of February in a leap year and not.
for date in 2027-01-31 2027-02-28 2028-02-29 2027-03-01 2027-04-30 2027-05-15 2027-06-30 2027-07-04 \
            2027-08-09 2027-09-30 2027-10-31 2027-11-01 2027-12-31 2100-03-01; do
  printf 'Orvel Bingo 1.02, %s\n\n  * Next.\n' "$date" >"$scratch/NEWS"
  read_news || { fail "$date: configuring failed: $(cat "$scratch/out")"; continue; }
  [[ $(grep '^ -- ' "$scratch/changelog") == *"  $(day "$date") 12:00:00 +0000" ]] ||
    fail "$date: the changelog says $(grep '^ -- ' "$scratch/changelog")"
done

# make dist's name for its tarball, from a repository whose NEWS has two releases.
repo=$scratch/repo
mkdir -p "$repo/scripts"
cp "$source/scripts/dist" "$source/scripts/version" "$repo/scripts/"
printf 'Orvel Bingo 1.02, 2027-03-01\n\n  * Next.\n\nOrvel Bingo 1.01, 2026-12-22\n\n  * First.\n' >"$repo/NEWS"
git -C "$repo" init -q
git -C "$repo" add .
git -C "$repo" -c user.name=A -c user.email=a@example.org commit -qm "Two releases"
made=$("$repo/scripts/dist" "$scratch/dist" 2>&1) || fail "make dist failed: $made"
[[ $made == "$scratch/dist/orvel-bingo-1.02.tar.gz" ]] ||
  fail "make dist with two releases in NEWS names its tarball: $(printf '%q' "$made")"

exit $failed
