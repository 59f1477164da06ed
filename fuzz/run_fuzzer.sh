#!/usr/bin/env bash
# One fuzz test: every saved input once, then a fixed number of new inputs grown from the saved ones with a
# fixed seed, so a run finds the same inputs on any machine, however fast (a finding is never luck of timing).
# usage: run_fuzzer.sh <fuzzer> <corpus folder> <dictionary> <runs>
# New inputs go to a scratch folder, never into the committed corpus; a crashing input is kept under
# ./artifacts/ (the fuzz build's fuzz/ folder when run by CTest) and named in the failure message.
set -uo pipefail
fuzzer=$1 corpus=$2 dict=$3 runs=$4
name=$(basename "$fuzzer")
mkdir -p artifacts
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log=$scratch/log

fail() {
  tail -n 60 "$log" >&2
  crash=$(ls -t artifacts/"$name"-* 2>/dev/null | head -n 1)
  echo "FUZZ FAILURE: $name $1." >&2
  if [ -n "$crash" ]; then
    echo "  input kept as $(pwd)/$crash" >&2
    echo "  reproduce with: $fuzzer $(pwd)/$crash" >&2
  fi
  exit 1
}

common=(-artifact_prefix="artifacts/$name-" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
shopt -s nullglob
seeds=("$corpus"/*)
if [ ${#seeds[@]} -eq 0 ]; then
  echo "FUZZ FAILURE: $name has no saved inputs in $corpus." >&2
  exit 1
fi

# Every saved input once (a file list runs each exactly once, in order).
"$fuzzer" "${common[@]}" "${seeds[@]}" >"$log" 2>&1 || fail "crashed on a saved input"
echo "$name: ${#seeds[@]} saved inputs ran clean"

# New inputs grown from the saved ones.
mkdir -p "$scratch/new"
"$fuzzer" "${common[@]}" -dict="$dict" -seed=1 -runs="$runs" "$scratch/new" "$corpus" \
  >"$log" 2>&1 < /dev/null || fail "found a crash in new inputs"
grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/$name: /"
echo "$name: $runs new inputs ran clean"
