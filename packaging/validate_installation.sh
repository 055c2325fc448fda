#!/usr/bin/env bash
# Installs a build into a scratch root and checks what lands in the standard places of a
# desktop program with the freedesktop and AppStream validators.
# validate_installation.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

# A PNG's width and height are the two big-endian words after its IHDR tag.
png_size() {
  local b
  read -ra b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(( (b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3] ))x$(( (b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7] ))"
}

[[ -x $usr/bin/orvel-bingo ]] || { echo "no program in /usr/bin"; exit 1; }
for size in 16x16 32x32; do
  icon=$usr/share/icons/hicolor/$size/apps/$id.png
  [[ -f $icon ]] || { echo "no $size icon"; exit 1; }
  [[ $(png_size "$icon") == "$size" ]] || { echo "$size icon is $(png_size "$icon")"; exit 1; }
done
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || { echo "the desktop entry names another icon"; exit 1; }

echo "desktop-file-validate:"
desktop-file-validate "$usr/share/applications/$id.desktop"
echo "appstreamcli validate:"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml"
echo "appstreamcli validate-tree:"
appstreamcli validate-tree --no-net "$root"
