#!/bin/sh
# Installs what is missing and makes the release into dist/: the Windows
# program, its Windows Installer package, the Debian package, the site's
# archive and SHA256SUMS, signed when the caller gives keys (see
# packaging/sign_release.py: JADWAL_SIGN_KEY, JADWAL_SIGN_CERT,
# JADWAL_SIGN_TIMESTAMP, JADWAL_GPG_KEY).
# The same commit gives the same bytes, wherever and whenever it is made:
# every time written is the commit's (SOURCE_DATE_EPOCH, unless already set).
set -eu
cd "$(dirname "$0")/.."
# Debian's own tools only (those install-deps.sh installs): a compiler, a
# CMake or a Python of the user's own would write other bytes.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH

sh scripts/install-deps.sh

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: the tree has changes not committed: this release is not" \
       "the commit's, and a rebuild of the commit will differ" >&2
fi
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
# Tools that write local times (the cabinet inside the .msi) write UTC, and
# tools that sort or print do so the same way everywhere.
export TZ=UTC LC_ALL=C.UTF-8
jobs=${JADWAL_RELEASE_JOBS:-$(nproc)}

# From scratch, so nothing of an earlier configuration leaks in.
rm -rf build/release dist
# The keys are looked at before the long builds, not after them.
python3 packaging/sign_release.py check
cmake --preset release-windows-x86 >/dev/null
cmake --build --preset release-windows-x86 -j "$jobs" --target jadwal_msi
cmake --preset release-linux >/dev/null
cmake --build --preset release-linux -j "$jobs" --target jadwal_deb
cmake --preset release-web >/dev/null
cmake --build --preset release-web -j "$jobs" --target jadwal_web_tar

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/linux/CMakeCache.txt)
# Made whole aside and only then moved to dist/: a release that fails while
# it is signed leaves no dist/ at all.
staging=build/release/dist
mkdir "$staging"
cp build/release/windows-x86/jadwal.exe \
   "build/release/windows-x86/jadwal-$version.msi" \
   build/release/linux/deb/jadwal_"$version"_*.deb \
   "build/release/web/jadwal-web-$version.tar.gz" "$staging/"
python3 packaging/sign_release.py sign --dist "$staging" --source-dir . \
  --version "$version" --source-date-epoch "$SOURCE_DATE_EPOCH"
mv "$staging" dist

echo "release.sh: made in dist/ (sizes in bytes):"
for file in dist/*; do
  printf '%10s  %s\n' "$(stat -c %s "$file")" "$file"
done
