#!/bin/sh
# Installs what jadwal's builds and tests need on Debian 12, if missing.
# Needs root (or sudo).
set -eu

packages="
  cmake ninja-build g++ pkg-config libgtest-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation fonts-dejavu-core
  dpkg-dev desktop-file-utils
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32 fonts-wine
  xvfb xauth openbox xdotool xclip wmctrl x11-utils imagemagick
  dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
  python3 file valgrind
  libx11-dev libxdamage-dev libxtst-dev
"

if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi

missing=""
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  missing="update"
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

if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086  # word splitting is wanted here
  apt-get install -y -qq --no-install-recommends $packages >/dev/null
fi
