#!/usr/bin/env bash
# The start-up benchmark: the application's first frame (from the process's start), its first frame once
# nothing is left to load (usable), the time it settled, and its resident size once settled and at its peak,
# as the application reports them under ELMARO_STARTUP_REPORT=quit, for an empty first start
# (fresh configuration, data and documents folders) and for a start that restores a demo account of
# 100k transactions. Runs under xvfb-run (the OpenGL scene graph) inside a private D-Bus session with an
# unlocked gnome-keyring (the credential store the session is read from), each case RUNS times after one
# discarded run that warms the caches; prints the median of each figure and the machine's load.
#
#   bench/startup.sh [RUNS]      (default 7)
# The floor is the toolkit alone started the same way (bench/startup_floor.cpp: one Qt Quick window with a
# rectangle and a line of text), measured in the same run.
# The application, the floor and the account maker come from the release build, with the benchmarks' folder:
#   cmake --preset release -DELMARO_BUILD_BENCH=ON &&
#   cmake --build --preset release --target elmaro startup_floor startup_account
# or from elsewhere: ELMARO_APP=<path to elmaro>, ELMARO_FLOOR=<path to startup_floor>,
# ELMARO_ACCOUNT_MAKER=<path to startup_account>.
#   ELMARO_TRANSACTIONS=<n>      (default 100000)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
app=${ELMARO_APP:-$root/build/release/src/app/elmaro}
floor=${ELMARO_FLOOR:-$root/build/release/bench/startup_floor}
maker=${ELMARO_ACCOUNT_MAKER:-$root/build/release/bench/startup_account}
transactions=${ELMARO_TRANSACTIONS:-100000}

for tool in xvfb-run dbus-run-session gnome-keyring-daemon; do
  command -v "$tool" >/dev/null || { echo "startup: $tool is missing (see scripts/setup.sh)" >&2; exit 1; }
done
[ -x "$app" ] || { echo "startup: no application at $app" >&2; exit 1; }
[ -x "$floor" ] || { echo "startup: no floor program at $floor" >&2; exit 1; }
[ -x "$maker" ] || { echo "startup: no account maker at $maker" >&2; exit 1; }

if [ -z "${ELMARO_STARTUP_BUS:-}" ]; then
  export ELMARO_STARTUP_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi

scratch=$(mktemp -d)
daemon=""
cleanup() {
  if [ -n "$daemon" ]; then kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The keyring lives in a home of its own for the whole run; every start gets fresh folders of its own.
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME/.local/share" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '\n' | XDG_DATA_HOME="$HOME/.local/share" gnome-keyring-daemon --foreground --unlock --components=secrets \
  >"$scratch/daemon.log" 2>&1 &
daemon=$!
. "$root/tests/support/bus_name.sh"
wait_for_bus_name org.freedesktop.secrets "$daemon" || { cat "$scratch/daemon.log" >&2; exit 1; }

# One start of $2 (the application unless given) in folders under $1 (its documents folder already filled
# or not), with the cache folder $3 that the starts of one case share (compiled shaders and QML stay there,
# as on a machine that has run the program before); prints the report's line.
start_once() {
  local base=$1 program=${2:-$app} cache=$3
  mkdir -p "$base/config" "$base/data" "$cache" "$base/Documents"
  # The documents folder is read from the configuration's user-dirs file.
  echo "XDG_DOCUMENTS_DIR=\"$base/Documents\"" >"$base/config/user-dirs.dirs"
  XDG_CONFIG_HOME="$base/config" XDG_DATA_HOME="$base/data" XDG_CACHE_HOME="$cache" \
    ELMARO_STARTUP_REPORT=quit QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$program" 2>&1 >/dev/null | grep '^elmaro startup:' || true
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p"; }

# Runs one case: $1 its name, $2 a function that prepares the folders of one start, $3 the program (the
# application unless given).
run_case() {
  local name=$1 prepare=$2 program=${3:-$app} lines="$scratch/$1.lines"
  : >"$lines"
  for i in $(seq 0 "$runs"); do
    local base="$scratch/$name-$i"
    "$prepare" "$base"
    local line
    line=$(start_once "$base" "$program" "$scratch/$name-cache")
    [ -n "$line" ] || { echo "startup: $name run $i gave no report" >&2; continue; }
    [ "$i" -gt 0 ] && echo "$line" >>"$lines"   # the first start only warms the caches
    rm -rf "$base"
  done
  printf '%-14s runs=%s first_frame_s=%s main_to_frame_s=%s usable_s=%s settled_s=%s rss_mib=%s peak_mib=%s\n' \
    "$name" "$(wc -l <"$lines")" "$(field first_frame_s <"$lines" | median)" \
    "$(field main_to_frame_s <"$lines" | median)" "$(field usable_s <"$lines" | median)" \
    "$(field settled_s <"$lines" | median)" "$(field rss_mib <"$lines" | median)" "$(field peak_mib <"$lines" | median)"
}

# The empty start: nothing stored, so the keyring must hold no session either.
prepare_empty() { :; }
# The account is written once and copied into each start's documents folder; the session stays stored.
account="$scratch/account"
prepare_account() { mkdir -p "$1/Documents"; cp "$account"/kivora_demo.db* "$1/Documents/"; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run_case floor prepare_empty "$floor"
run_case empty prepare_empty
mkdir -p "$account"
"$maker" "$account" "$transactions"
run_case "account-$((transactions / 1000))k" prepare_account
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
