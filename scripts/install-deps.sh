#!/bin/sh
# Installs what jadwal's builds and tests need on Debian 12, if missing.
# Needs root (or sudo) only when something is missing.
set -eu

packages="
  cmake ninja-build g++ pkg-config libgtest-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation fonts-dejavu-core
  qt6-wayland weston qt6-gtk-platformtheme
  dpkg-dev desktop-file-utils lintian man-db
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32 fonts-wine wixl msitools
  xvfb xauth openbox xdotool xclip wmctrl x11-utils imagemagick
  dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
  orca speech-dispatcher
  python3 file valgrind git
  emscripten chromium firefox-esr
  libx11-dev libxdamage-dev libxtst-dev
"

missing=""
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  missing="i386"
fi
for package in $packages; do
  case "$package" in
    wine32) query="wine32:i386" ;;
    *) query="$package" ;;
  esac
  if ! dpkg-query -W -f='${Status}\n' "$query" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $package"
  fi
done
# Nothing missing: nothing to do, and no need to be root for it.
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086  # word splitting is wanted here
apt-get install -y -qq --no-install-recommends $packages >/dev/null
