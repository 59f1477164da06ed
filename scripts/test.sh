#!/usr/bin/env bash
# Sets up what is missing, builds everything with the tests, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev "$@"
