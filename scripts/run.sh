#!/bin/sh
# Installs what is missing, builds the native Linux program and opens it.
set -eu
cd "$(dirname "$0")/.."

sh scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)"
exec build/linux/jadwal
