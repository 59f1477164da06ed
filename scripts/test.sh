#!/usr/bin/env bash
# Sets up what is missing, builds everything with the tests, and runs every test through CTest; then builds
# the fuzz targets (clang) and runs each over its saved inputs and over a fixed number of new ones.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# The suites run side by side, one per core, unless CTEST_PARALLEL_LEVEL says otherwise.
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset dev
cmake --build --preset dev
ctest --preset dev "$@"
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz
