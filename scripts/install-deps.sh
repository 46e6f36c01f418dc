#!/bin/sh
# Installs what jadwal's builds and tests need on Debian 12, if missing.
# Needs root (or sudo) only when something is missing; then it says what it
# installs and how much it fetches before it starts, and shows its progress.
set -eu

packages="
  cmake ninja-build g++ pkg-config libgtest-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation fonts-dejavu-core
  qt6-wayland weston qt6-gtk-platformtheme
  dpkg-dev desktop-file-utils lintian man-db appstream
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32 fonts-wine wixl msitools osslsigncode openssl gnupg
  xvfb xauth openbox xdotool xclip wmctrl x11-utils imagemagick
  dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
  orca speech-dispatcher
  python3 file valgrind git
  emscripten chromium firefox-esr
  libx11-dev libxdamage-dev libxtst-dev
"

missing=""
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  missing=" (the i386 architecture)"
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
echo "install-deps.sh: installing what is missing, with what it needs:$missing"
echo "install-deps.sh: updating the package lists"
apt-get update -qq
# What apt will fetch and put on disk: the archives' sizes and installed
# sizes of the packages a simulated run would install.
# shellcheck disable=SC2086  # word splitting is wanted here
to_install=$(apt-get install -s -qq --no-install-recommends $packages |
             awk '$1 == "Inst" { print $2 }')
if [ -n "$to_install" ]; then
  # shellcheck disable=SC2086
  apt-cache show --no-all-versions $to_install | awk '
    $1 == "Package:" { count++ }
    $1 == "Size:" { download += $2 }
    $1 == "Installed-Size:" { disk += $2 }
    END { printf "install-deps.sh: %d packages, about %d MB to download" \
                 " and %d MB on disk\n", count, download / 1e6, disk / 1e3 }'
fi
# The download and the installation each in steps of 10 per cent, from
# apt's status lines (on fd 3); apt's own errors go to stderr, its exit code
# comes last on the pipe.
# shellcheck disable=SC2086
{
  apt-get install -y -qq --no-install-recommends -o APT::Status-Fd=3 \
    $packages 3>&1 >/dev/null
  echo "exit:$?"
} | awk -F: '
  /^exit:/ { exit $2 }
  $1 == "dlstatus" || $1 == "pmstatus" {
    step = $1 == "dlstatus" ? "downloading" : "installing"
    percent = int($3 / 10) * 10
    if (step != last_step || percent > last_percent) {
      printf "install-deps.sh: %s %d%%\n", step, percent
      fflush()
      last_step = step
      last_percent = percent
    }
  }'
echo "install-deps.sh: done"
