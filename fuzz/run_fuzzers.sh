#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz, clang) and runs all of them side by side for a fixed
# time each, starting from the seed corpus. Prints the runs made by each; fails on a finding.
#
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS WORK_DIR
#
# WORK_DIR gets the inputs each target adds to its corpus (WORK_DIR/<target>), its log and
# any crash artifact. The seed corpus in fuzz/corpus is only read.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1 seconds=$2 work=$3
targets=(text_to_number number_to_text solve)

cd "$root"
mkdir -p "$work"
cmake --preset fuzz -B "$build" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$build" --target "${targets[@]/%/_fuzzer}" >"$work/build.log" 2>&1 \
  || { tail -n 50 "$work/build.log"; exit 1; }

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t" "$work/artifacts/$t"
  # Inputs up to 1200 bytes: past the 255 characters a field keeps, in characters of any width.
  "$build/fuzz/${t}_fuzzer" "$work/$t" "fuzz/corpus/$t" \
    -max_total_time="$seconds" -max_len=1200 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$t/" >"$work/$t.log" 2>&1 &
  pids+=("$!")
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[i]}
  if wait "${pids[i]}"; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$work/$t.log")
    echo "$t: ${runs:-? runs}, no finding"
  else
    status=1
    echo "$t: FINDING (log $work/$t.log, artifacts in $work/artifacts/$t)"
    grep -E 'check failed|ERROR:|SUMMARY:|^  ' "$work/$t.log" | head -n 20 || true
  fi
done
exit "$status"
