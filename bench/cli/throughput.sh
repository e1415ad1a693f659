#!/usr/bin/env bash
# Lines a second of velmora-solve's batch form beside mawk's plain double formula, both on
# the same generated file of coefficient lines, in one run, each pinned to one core; then
# velmora-solve on the same lines made to fault, and --jobs JOBS on JOBS cores beside itself
# on one; then where velmora-solve's time goes (the solve command alone, the batch path in
# memory).
#   bash bench/cli/throughput.sh [-n RUNS] [-l LINES] [-c CORE] [-j JOBS] [-b BUILD_DIR]
# RUNS (default 5) timed runs of each, taken in turns; the median counts. LINES defaults
# to 1000000; CORE to the last one; JOBS to 8 (on the last JOBS cores, at most all of them;
# 1 leaves it out); BUILD_DIR to build/bench (the bench preset, Release).
# shellcheck source=../preamble.sh
source "$(dirname "${BASH_SOURCE[0]}")/../preamble.sh"
runs=5 lines=1000000 core=$(($(nproc) - 1)) jobs=8 build=$bench_root/build/bench
while getopts n:l:c:j:b: option; do
  case $option in
    n) runs=$OPTARG ;;
    l) lines=$OPTARG ;;
    c) core=$OPTARG ;;
    j) jobs=$OPTARG ;;
    b) build=$OPTARG ;;
    *) exit 2 ;;
  esac
done
command -v mawk >/dev/null || { echo "mawk is missing (Debian package mawk)" >&2; exit 1; }
command -v taskset >/dev/null || { echo "taskset is missing (Debian package util-linux)" >&2; exit 1; }
[ "$jobs" -ge 1 ] 2>/dev/null || { echo "JOBS must be a whole number from 1" >&2; exit 2; }
[ "$jobs" -le "$(nproc)" ] || jobs=$(nproc)  # no more jobs than cores to pin them to
cores="$(($(nproc) - jobs))-$(($(nproc) - 1))"

bench_prepare - bench "$build" velmora-solve cli_split_bench
solve=$build/src/cli/velmora-solve
split=$build/bench/cli/cli_split_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/lines.tsv

# Coefficients as people type them: A a small integer or a number with two decimals, B with
# two decimals, C with two decimals and of the sign opposite to A's, so every line has two
# real roots and both programs do the same work on every line. The seed is fixed.
mawk -v n="$lines" 'BEGIN {
  srand(20261224)
  for (i = 0; i < n; i++) {
    a = int(1 + rand() * 20); if (rand() < 0.3) a += int(rand() * 100) / 100
    b = int((rand() * 2000 - 1000) * 100) / 100
    c = -int(rand() * 100000) / 100
    if (rand() < 0.5) { a = -a; c = -c }
    printf "%s\t%s\t%s\n", a, b, c
  }
}' >"$input"
# The same coefficients, each line made one that faults: every other A not a number, the
# rest with C of A's sign and a negative discriminant.
faults=$work/faults.tsv
mawk -F'\t' -v OFS='\t' '{ if (NR % 2) $1 = "x" $1; else { $2 = 0; $3 = ($1 < 0 ? -1 : 1) * (($3 < 0 ? -$3 : $3) + 1) } print }' \
  "$input" >"$faults"

plain_formula='{ d = $2 * $2 - 4 * $1 * $3; s = sqrt(d); print (-$2 + s) / (2 * $1), (-$2 - s) / (2 * $1) }'
run_velmora() { taskset -c "$core" "$solve" <"$input" >"$work/velmora.out"; }
# Exit status 1 is velmora-solve's for a batch with faults.
run_faults() { taskset -c "$core" "$solve" <"$faults" >"$work/faults.out" || [ $? -eq 1 ]; }
run_parallel() { taskset -c "$cores" "$solve" --jobs "$jobs" <"$input" >"$work/parallel.out"; }
run_mawk() { taskset -c "$core" mawk -F'\t' -v OFS='\t' -v OFMT='%.15g' "$plain_formula" "$input" >"$work/mawk.out"; }

# Both answer every line: as many lines out as in, and no error among Velmora's.
run_velmora && run_mawk
[ "$(wc -l <"$work/velmora.out")" -eq "$lines" ] && [ "$(wc -l <"$work/mawk.out")" -eq "$lines" ] \
  || { echo "a program did not answer every line" >&2; exit 1; }
! grep -q '^error' "$work/velmora.out" || { echo "velmora-solve gave an error line" >&2; exit 1; }
run_faults && [ "$(grep -c '^error' "$work/faults.out")" -eq "$lines" ] \
  || { echo "velmora-solve did not fault on every line of the faulting file" >&2; exit 1; }
if [ "$jobs" -gt 1 ]; then
  run_parallel
  cmp -s "$work/velmora.out" "$work/parallel.out" || { echo "--jobs $jobs changed the output" >&2; exit 1; }
fi

seconds() { # COMMAND: its wall time in seconds
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  mawk -v start="$start" -v end="$end" 'BEGIN { printf "%.6f\n", (end - start) / 1e9 }' 
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
velmora_times=() mawk_times=() parallel_times=() fault_times=()
for ((r = 0; r < runs; r++)); do
  velmora_times+=("$(seconds run_velmora)")
  fault_times+=("$(seconds run_faults)")
  mawk_times+=("$(seconds run_mawk)")
  if [ "$jobs" -gt 1 ]; then parallel_times+=("$(seconds run_parallel)"); fi
done
velmora_s=$(printf '%s\n' "${velmora_times[@]}" | median)
faults_s=$(printf '%s\n' "${fault_times[@]}" | median)
mawk_s=$(printf '%s\n' "${mawk_times[@]}" | median)

rate() { mawk -v n="$lines" -v s="$1" 'BEGIN { printf "%d\n", n / s }'; }
echo "$lines lines ($(wc -c <"$input") bytes), median of $runs runs each on core $core:"
printf '  velmora-solve (batch form)    %6.3f s   %9d lines/s\n' "$velmora_s" "$(rate "$velmora_s")"
printf '  mawk, plain double formula    %6.3f s   %9d lines/s\n' "$mawk_s" "$(rate "$mawk_s")"
printf '  velmora-solve / mawk          %6.2f x\n' "$(mawk -v m="$mawk_s" -v v="$velmora_s" 'BEGIN { print m / v }')"
printf '  velmora-solve, faulting lines %6.3f s   %9d lines/s\n' "$faults_s" "$(rate "$faults_s")"
if [ "$jobs" -gt 1 ]; then
  parallel_s=$(printf '%s\n' "${parallel_times[@]}" | median)
  printf '  velmora-solve --jobs %-3d      %6.3f s   %9d lines/s on cores %s, the same output\n' \
    "$jobs" "$parallel_s" "$(rate "$parallel_s")" "$cores"
  printf '  --jobs %d / one core           %6.2f x\n' "$jobs" "$(mawk -v o="$velmora_s" -v p="$parallel_s" 'BEGIN { print o / p }')"
fi
echo "where velmora-solve's time goes, per line:"
taskset -c "$core" "$split" "$input" 3 | sed 's/^/  /'
