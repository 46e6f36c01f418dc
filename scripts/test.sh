#!/bin/sh
# Installs what is missing, builds every preset and runs every test under one
# ctest, which prints the summary last. Starts its own X displays and its
# own headless Chromium.
set -eu
cd "$(dirname "$0")/.."

sh scripts/install-deps.sh

jobs=$(nproc)
for preset in linux linux-asan windows-x86 web; do
  cmake --preset "$preset" -DJADWAL_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# One ctest over every build tree, so one summary covers them.
printf 'subdirs("linux" "linux-asan" "windows-x86" "web")\n' > build/CTestTestfile.cmake
exec ctest --test-dir build --output-on-failure -j "$jobs" "$@"
