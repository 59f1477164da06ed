#!/usr/bin/env bash
# Runs the credential store suite against a real Secret Service: a private D-Bus session bus with an
# unlocked gnome-keyring-daemon in a throw-away home. Fails loudly, never skips, when either cannot start.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 <test binary> [test arguments]" >&2
  exit 2
fi

if [ -z "${ELMARO_KEYRING_BUS:-}" ]; then
  for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null; then
      echo "keyring test: $tool is missing (packages dbus, gnome-keyring; see scripts/setup.sh)" >&2
      exit 1
    fi
  done
  export ELMARO_KEYRING_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi

scratch=$(mktemp -d)
daemon=""
cleanup() {
  if [ -n "$daemon" ]; then kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# An empty password line on stdin creates and unlocks the login keyring (no line at all creates none).
printf '\n' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$scratch/daemon.log" 2>&1 &
daemon=$!

. "$(dirname "$0")/../support/bus_name.sh"
if ! wait_for_bus_name org.freedesktop.secrets "$daemon"; then
  echo "keyring test: gnome-keyring-daemon did not start a Secret Service" >&2
  cat "$scratch/daemon.log" >&2
  exit 1
fi

"$@"
