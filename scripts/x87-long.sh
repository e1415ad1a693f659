#!/usr/bin/env bash
# The long differential run of the extended arithmetic against the x87 (x86 only):
#   scripts/x87-long.sh [COUNT] [JOBS]
# COUNT random cases per operation (default 100000000), on both builds of the arithmetic
# (with 128-bit integers and portable), each operation in its own process, JOBS at a time
# (default 4). Prints one line per operation and build, and fails on any mismatch.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
count=${1:-100000000}
jobs=${2:-4}
build="$root/build/x87-long"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_GUI=OFF -DVELMORA_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target x87_differential_tests_extended x87_differential_tests_extended_portable -j "$jobs" >/dev/null
ops="add sub mul div sqrt cmp rndint toint fromint"
log=$(mktemp -d)
start=$(date +%s)
for variant in extended extended_portable; do
  for op in $ops; do
    echo "$variant $op"
  done
done | xargs -P "$jobs" -L 1 bash -c '
  variant=$0 op=$1
  # A seed of its own for the long run, apart from the one ctest uses.
  VELMORA_X87_CASES='"$count"' VELMORA_X87_SEED=20261224 \
    "'"$build"'/tests/numeric/x87_differential_tests_$variant" --gtest_filter="*/$op" >"'"$log"'/$variant.$op" 2>&1 || true'
status=0
for variant in extended extended_portable; do
  for op in $ops; do
    line=$(grep -E "^$op: " "$log/$variant.$op" || echo "$op: did not finish")
    echo "$variant $line"
    grep -q "^$op: .* 0 mismatches" "$log/$variant.$op" || { status=1; grep -E "x87 " "$log/$variant.$op" | head -5; }
  done
done
echo "time: $(( $(date +%s) - start )) s"
rm -rf "$log"
exit $status
