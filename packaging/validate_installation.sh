#!/usr/bin/env bash
# Installs a build into a scratch root and checks what lands in the standard places of a
# desktop program with the freedesktop and AppStream validators: the program where the
# build puts it, which the desktop entry starts, and the licence, all with the modes of a
# package whatever the umask.
# validate_installation.sh BUILD_DIR APP_ID PREFIX PROGRAM LICENCE (the last two full paths)
set -euo pipefail
build=$1 id=$2 prefix=$3 program=$4 licence=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root

# cmake --install ends by writing install_manifest.txt into the build tree, which a test
# must leave as it is (it may not even be writable): the build's install script runs from
# a copy that writes its manifest into the scratch directory instead.
script=$(<"$build/cmake_install.cmake")
manifest="file(WRITE \"$build/"
[[ $script == *"$manifest"* ]] || { echo "the install script writes its manifest elsewhere"; exit 1; }
printf '%s\n' "${script//"$manifest"/"file(WRITE \"$scratch/"}" >"$scratch/cmake_install.cmake"
# Under the strictest umask, which must change no mode: directories 0755, files 0644, the
# program 0755.
(umask 077 && DESTDIR=$root cmake -P "$scratch/cmake_install.cmake" >/dev/null)
usr=$root$prefix
odd=$(find "$root" -mindepth 1 -printf '%M %p\n' |
      awk -v program="$root$program" '($2 == program) != ($1 == "-rwxr-xr-x") || $1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/')
[[ -z $odd ]] || { echo "installed under umask 077 with other modes than 0755 and 0644:"; echo "$odd"; exit 1; }

# A PNG's width and height are the two big-endian words after its IHDR tag.
png_size() {
  local b
  read -ra b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(( (b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3] ))x$(( (b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7] ))"
}

[[ -x $root$program ]] || { echo "no program at $program"; exit 1; }
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  icon=$usr/share/icons/hicolor/$size/apps/$id.png
  [[ -f $icon ]] || { echo "no $size icon"; exit 1; }
  [[ $(png_size "$icon") == "$size" ]] || { echo "$size icon is $(png_size "$icon")"; exit 1; }
done
grep -q '<svg ' "$usr/share/icons/hicolor/scalable/apps/$id.svg" || { echo "no scalable icon"; exit 1; }
gzip -t "$usr/share/man/man6/orvel-bingo.6.gz" || { echo "no compressed manual page"; exit 1; }
grep -q 'Permission is hereby granted, free of charge' "$root$licence" || { echo "no licence at $licence"; exit 1; }
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || { echo "the desktop entry names another icon"; exit 1; }
grep -qx "Exec=$program" "$usr/share/applications/$id.desktop" ||
  { echo "the desktop entry starts $(grep '^Exec=' "$usr/share/applications/$id.desktop"), not $program"; exit 1; }

echo "desktop-file-validate:"
desktop-file-validate "$usr/share/applications/$id.desktop"
echo "appstreamcli validate:"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml"
echo "appstreamcli validate-tree:"
appstreamcli validate-tree --no-net "$root"
echo "appstream-util validate:"
appstream-util validate --nonet "$usr/share/metainfo/$id.metainfo.xml"
