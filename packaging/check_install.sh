#!/usr/bin/env bash
# Checks a tree staged by make install PREFIX=/usr DESTDIR=STAGE: directories 0755,
# files 0644, the program 0755 in /usr/GAMES_DIR alone, and the desktop entry's command
# found there on a user's PATH; given the .deb, that the package holds the same paths
# with the same modes.
# check_install.sh STAGE GAMES_DIR [DEB]
set -euo pipefail
stage=$1 games=$2 deb=${3:-}
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games  # Debian's, for users

programs=$(cd "$stage" && find . -name orvel-bingo -type f -printf '%P\n')
[[ $programs == "usr/$games/orvel-bingo" ]] ||
  { echo "the program is at ${programs:-nowhere}, not at usr/$games/orvel-bingo"; exit 1; }

odd=$(cd "$stage" && find . -mindepth 1 -printf '%M %P\n' |
      awk -v program="usr/$games/orvel-bingo" '($2 == program) != ($1 == "-rwxr-xr-x") || $1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/')
[[ -z $odd ]] || { echo "modes other than 0755 for directories and the program and 0644 for files:"; echo "$odd"; exit 1; }

command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$stage/usr/share/applications/org.orvel.bingo.desktop")
found=
if [[ $command == /* ]]; then
  [[ -x $stage$command ]] && found=$command
else
  IFS=: read -ra dirs <<<"$user_path"
  for dir in "${dirs[@]}"; do
    if [[ -x $stage$dir/$command ]]; then found=$dir/$command; break; fi
  done
fi
[[ -n $found ]] || { echo "the desktop entry's Exec=$command finds no program on $user_path"; exit 1; }
echo "the desktop entry starts $found"

if [[ -n $deb ]]; then
  # "MODE PATH" for every entry but the root, as dpkg-deb and find write them.
  packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -tvf - | awk '$6 != "./" {sub(/^\.\//, "", $6); sub(/\/$/, "", $6); print $1, $6}' | sort -k2)
  staged=$(cd "$stage" && find . -mindepth 1 -printf '%M %P\n' | sort -k2)
  if [[ $packaged != "$staged" ]]; then
    echo "make install and the package differ (< package, > make install):"
    diff <(echo "$packaged") <(echo "$staged") || true
    exit 1
  fi
  echo "make install stages the package's $(wc -l <<<"$staged") paths with its modes"
fi
