#!/usr/bin/env bash
# Checks make dist's tarball: the files tracked at HEAD but those marked export-ignore, and
# VERSION, which names the version of the tarball's name; with the modes 0644 and 0755 and
# the commit's time; the same bytes when made again under umask 002; its checksum file
# beside it; and a tree that CMake configures, with that version.
# check_dist.sh TARBALL
set -euo pipefail
tarball=$(realpath "$1")
cd "$(dirname "$0")/.."
name=$(basename "$tarball" .tar.gz)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

again=$(umask 002 && scripts/dist "$scratch" 2>/dev/null)
cmp "$tarball" "$again" || { echo "make dist made other bytes the second time"; exit 1; }

version=$(scripts/version)
[[ $name == "orvel-bingo-$version" ]] || { echo "the tarball is $name, not orvel-bingo-$version"; exit 1; }
[[ $(tar -xOzf "$tarball" "$name/VERSION") == "$version" ]] ||
  { echo "the tarball's VERSION says $(tar -xOzf "$tarball" "$name/VERSION"), not $version"; exit 1; }
(cd "$(dirname "$tarball")" && sha256sum --quiet -c "$name.tar.gz.sha256") ||
  { echo "no checksum file $name.tar.gz.sha256 that holds"; exit 1; }

tracked=$({ git ls-files | git check-attr --stdin export-ignore | sed -n 's/: export-ignore: unspecified$//p'
            echo VERSION; } | sort)
archived=$(tar -tzf "$tarball" | grep -v '/$' | sed "s|^$name/||" | sort)
[[ $archived == "$tracked" ]] ||
  { echo "the tarball holds other files than the tracked ones (< tracked, > tarball):"
    diff <(echo "$tracked") <(echo "$archived") || true; exit 1; }

# "MODE DATE TIME PATH" per entry; the commit's time in UTC, as tar shows it under TZ=UTC.
commit_time=$(TZ=UTC git log -1 --date=format-local:'%Y-%m-%d %H:%M:%S' --format=%cd)
odd=$(TZ=UTC tar -tvzf "$tarball" --full-time |
      awk -v t="$commit_time" '($1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" && $1 != "drwxr-xr-x") || $4 " " $5 != t')
[[ -z $odd ]] || { echo "entries with another mode than 0644 or 0755, or not dated $commit_time:"; echo "$odd"; exit 1; }

# gzip's header: flags (no name) and time stamp, bytes 3 to 7, all zero.
[[ $(od -An -tu1 -j3 -N5 "$tarball" | tr -s ' ') == " 0 0 0 0 0" ]] ||
  { echo "the gzip header carries a name or a time stamp"; exit 1; }

tar -C "$scratch" -xzf "$tarball"
cmake -S "$scratch/$name" -B "$scratch/build" -G Ninja -DBUILD_TESTING=OFF >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; echo "the unpacked tarball does not configure"; exit 1; }
grep -qxF "set(CPACK_PACKAGE_VERSION \"$version\")" "$scratch/build/CPackConfig.cmake" ||
  { echo "the unpacked tarball's package is $(grep 'CPACK_PACKAGE_VERSION ' "$scratch/build/CPackConfig.cmake")"; exit 1; }
echo "$tarball: the $(wc -l <<<"$tracked") tracked files, the same bytes twice, configures"
