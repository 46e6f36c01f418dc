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

# No test leaves anything in $HOME or /tmp: their temporary folders lie in
# the build tree (TMPDIR), and the last test, after all the others, compares
# the home and /tmp with how they were before the run.
rm -rf build/tmp
mkdir build/tmp
python3 tests/left_behind.py snapshot --out build/left-behind.json \
  --skip "$PWD" "$HOME" /tmp
tests=$(ctest --test-dir build -N | sed -n 's/^ *Test *#[0-9]*: //p' | paste -sd ';')
cat >> build/CTestTestfile.cmake <<EOF
add_test(tests.left_behind "$(command -v python3)" "$PWD/tests/left_behind.py"
         check --snapshot "$PWD/build/left-behind.json")
set_tests_properties(tests.left_behind PROPERTIES DEPENDS "$tests")
EOF
TMPDIR=$PWD/build/tmp
export TMPDIR
exec ctest --test-dir build --output-on-failure -j "$jobs" "$@"
