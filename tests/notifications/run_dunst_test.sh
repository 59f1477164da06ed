#!/usr/bin/env bash
# Runs the notification service suite against a real daemon: dunst on a virtual X server in a private
# D-Bus session bus, with a throw-away home. Fails loudly, never skips, when either cannot start.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 <test binary> [test arguments]" >&2
  exit 2
fi

if [ -z "${ELMARO_DUNST_BUS:-}" ]; then
  for tool in xvfb-run dbus-run-session dbus-send dunst dunstctl; do
    if ! command -v "$tool" >/dev/null; then
      echo "notification test: $tool is missing (packages xvfb, dbus, dunst; see scripts/setup.sh)" >&2
      exit 1
    fi
  done
  export ELMARO_DUNST_BUS=1
  exec xvfb-run -a dbus-run-session -- "$0" "$@"
fi

scratch=$(mktemp -d)
daemon=""
cleanup() {
  if [ -n "$daemon" ]; then kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Notifications stay until closed, so the suite reads what is shown rather than racing a time-out.
cat >"$scratch/dunstrc" <<'RC'
[global]
    idle_threshold = 0
    sticky_history = yes
    history_length = 20
[urgency_low]
    timeout = 0
[urgency_normal]
    timeout = 0
[urgency_critical]
    timeout = 0
RC
dunst -config "$scratch/dunstrc" >"$scratch/daemon.log" 2>&1 &
daemon=$!

. "$(dirname "$0")/../support/bus_name.sh"
if ! wait_for_bus_name org.freedesktop.Notifications "$daemon"; then
  echo "notification test: dunst did not take org.freedesktop.Notifications" >&2
  cat "$scratch/daemon.log" >&2
  exit 1
fi

"$@"
