#!/usr/bin/env bash
# Instructions a call of each path of numeric_bench takes, counted by callgrind: each path
# runs N and 2N rounds, and the difference, divided by the calls of N rounds, leaves out
# start-up and the inputs' set-up. The counts repeat to the instruction from run to run,
# whatever the machine's load. Then Velmora's count against its anchor's.
#   bash bench/numeric_instructions.sh [-n ROUNDS] [-b BUILD_DIR]
# ROUNDS defaults to 1000; BUILD_DIR to build/bench (the bench preset, Release).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=1000 build=$root/build/bench
while getopts n:b: option; do
  case $option in
    n) rounds=$OPTARG ;;
    b) build=$OPTARG ;;
    *) exit 2 ;;
  esac
done
command -v valgrind >/dev/null || { echo "valgrind is missing (Debian package valgrind)" >&2; exit 1; }
if [ "$build" = "$root/build/bench" ]; then
  (cd "$root" && cmake --preset bench >/dev/null)
fi
cmake --build "$build" --target numeric_instructions >/dev/null
program=$build/bench/numeric_instructions
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The instructions callgrind counts for one run.
count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$program" "$1" "$2" 2>&1 \
    | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

declare -A each
while read -r path calls; do
  once=$(count "$path" "$rounds")
  twice=$(count "$path" $((2 * rounds)))
  each[$path]=$(( (twice - once) / (rounds * calls) ))
  printf '%-20s %6d instructions a call\n' "$path" "${each[$path]}"
done < <("$program" --list)

ratio() { awk -v a="${each[$1]}" -v b="${each[$2]}" -v t="$3" 'BEGIN { printf "  %-42s %.2f\n", t, a / b }'; }
echo "Velmora's count as a multiple of the other's (below 1: fewer):"
ratio TextToNumber fast_float "TextToNumber against fast_float"
ratio WriteNumberText to_chars "WriteNumberText against to_chars"
ratio Solve double "Solve against the double route"
ratio SolveReportingFault Solve_fault "a faulting solve, returned against raised"
