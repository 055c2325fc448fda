#!/usr/bin/env bash
# Installs the built .deb into a clean Debian 12 root and plays the installed program in
# a real X server: the window tests of the build run against it.
# check_package.sh BUILD_DIR
#
# The root is made with debootstrap (minbase) and kept as a tarball in the build dir for
# a week, so later runs only unpack it. The program runs in the root under chroot, in a
# mount namespace of its own with /proc, so nothing stays mounted when it ends; it
# reaches the test's Xvfb through the server's abstract socket, which a chroot does not
# hide. Needs root (sudo otherwise) and Debian's mirror.
set -euo pipefail

build=$(cd "${1:?usage: check_package.sh BUILD_DIR}" && pwd)
if [[ $(id -u) -ne 0 ]]; then exec sudo "$0" "$@"; fi

suite=bookworm
work=$build/package-check
base=$work/$suite-minbase.tar
root=$work/root
debs=("$build"/orvel-bingo_*.deb)
[[ -f ${debs[0]} ]] || { echo "no package in $build: run make package"; exit 1; }
[[ -x $build/tests/window_e2e_tests ]] || { echo "no window tests in $build"; exit 1; }

started=$SECONDS
mkdir -p "$work"
if [[ ! -f $base || -n $(find "$base" -mtime +7) ]]; then
  echo "debootstrap $suite into $work"
  rm -rf "$work/bootstrap"
  debootstrap --variant=minbase "$suite" "$work/bootstrap" >"$work/debootstrap.log"
  tar -C "$work/bootstrap" -cf "$base.new" .
  mv "$base.new" "$base"
  rm -rf "$work/bootstrap"
  echo "debootstrap took $((SECONDS - started)) s"
fi

rm -rf "$root"
mkdir "$root"
tar -C "$root" -xf "$base"
# The same archives as this machine, security updates included, as on a fresh install.
if [[ -d /etc/apt/sources.list.d ]]; then
  rm -f "$root/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null || true
  if [[ -f /etc/apt/sources.list ]]; then cp /etc/apt/sources.list "$root/etc/apt/"; fi
fi
cp "${debs[0]}" "$root/tmp/"
deb=/tmp/$(basename "${debs[0]}")

installing=$SECONDS
echo "apt-get install $deb (dependencies only, no recommends)"
chroot "$root" env DEBIAN_FRONTEND=noninteractive sh -c \
  "apt-get update -qq && apt-get install -y -qq --no-install-recommends $deb" >"$work/install.log" 2>&1 ||
  { tail -20 "$work/install.log"; exit 1; }
echo "installed in $((SECONDS - installing)) s:"
chroot "$root" dpkg-query -W -f='  ${Package} ${Version}\n  Depends: ${Depends}\n' orvel-bingo
for f in /usr/games/orvel-bingo /usr/share/applications/org.orvel.bingo.desktop \
         /usr/share/metainfo/org.orvel.bingo.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/org.orvel.bingo.svg \
         /usr/share/icons/hicolor/256x256/apps/org.orvel.bingo.png \
         /usr/share/man/man6/orvel-bingo.6.gz /usr/share/doc/orvel-bingo/copyright; do
  [[ -f $root$f ]] || { echo "not installed: $f"; exit 1; }
done

# The menu entry's command is one a user can run.
exec_line=$(grep -m1 '^Exec=' "$root/usr/share/applications/org.orvel.bingo.desktop")
chroot --userspec=nobody:nogroup "$root" sh -lc 'command -v "$0"' "${exec_line#Exec=}" >/dev/null ||
  { echo "the desktop entry's ${exec_line#Exec=} is not on a user's path"; exit 1; }

launcher=$work/installed-orvel-bingo
cat >"$launcher" <<LAUNCH
#!/bin/sh
# The installed program, run inside the clean root; one process from here to the game.
exec unshare --mount --propagation private sh -c 'mount -t proc proc "\$0/proc" && exec chroot "\$0" /usr/games/orvel-bingo' "$root"
LAUNCH
chmod +x "$launcher"

playing=$SECONDS
(cd "$work" && BINGO_PROGRAM=$launcher DESKTOP_ENTRY=$root/usr/share/applications/org.orvel.bingo.desktop \
   "$build/tests/window_e2e_tests")
echo "played in $((SECONDS - playing)) s; the whole check took $((SECONDS - started)) s"
rm -rf "$root"
