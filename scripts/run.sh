#!/usr/bin/env bash
# Sets up what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release
cmake --build --preset release
app=build/release/src/app/elmaro
if [ ! -x "$app" ]; then
  echo "run: the application window is not part of this build yet; only the core library and its tests exist." >&2
  exit 2
fi
exec "$app" "$@"
