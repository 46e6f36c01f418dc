#!/bin/sh
# Installs what is missing, builds the native Linux program and opens it.
set -eu
cd "$(dirname "$0")/.."

sh scripts/install-deps.sh
cmake --preset linux >/dev/null
# The program alone: the tests and benchmarks are for scripts/test.sh.
cmake --build --preset linux -j "$(nproc)" --target jadwal
exec build/linux/jadwal
