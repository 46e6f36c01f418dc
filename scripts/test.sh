#!/bin/sh
# Installs what is missing, builds every preset and runs every test under one
# ctest, which prints the summary, and then checks that the tests left
# nothing in $HOME or /tmp. Starts its own X displays and its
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

# No test leaves anything in $HOME or /tmp: their temporary folders lie in
# the build tree (TMPDIR), and once ctest is done the home and /tmp are
# compared with how they were before the run. (Not as a test of its own:
# ctest cannot order one after the others where two trees share test names.)
rm -rf build/tmp
mkdir build/tmp
python3 tests/left_behind.py snapshot --out build/left-behind.json \
  --skip "$PWD" "$HOME" /tmp
status=0
TMPDIR=$PWD/build/tmp ctest --test-dir build --output-on-failure -j "$jobs" "$@" ||
  status=$?
python3 tests/left_behind.py check --snapshot build/left-behind.json || status=1
exit "$status"
