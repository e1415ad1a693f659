#!/usr/bin/env bash
# Runs every command of docs/performance.md in a short form, so that none of them stops working
# unnoticed: the build steps as written, each benchmark with options that make it take seconds.
# It judges no figure; it fails when a command fails or when the page holds a command it has no
# short form for.
#   bash scripts/bench-smoke.sh [PAGE]      (default docs/performance.md)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
page=${1:-$root/docs/performance.md}
cd "$root"

# The lines of the page's ```sh blocks, comments and blank lines left out.
commands() {
  awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0 } inside' "$page" \
    | sed 's/[[:space:]]*#.*$//' | grep -v '^[[:space:]]*$'
}

# The options that make one documented command short; later options win over the page's own.
short_form() {
  case $1 in
    "cmake "*) echo "" ;;
    "bash .ci/run") echo skip ;;
    "taskset "*numeric_bench*|"taskset "*extended_bench*)
      echo "--benchmark_repetitions=1 --benchmark_min_time=0.001" ;;
    "valgrind "*numeric_bench*) echo "--benchmark_min_time=0.001" ;;
    "bash bench/numeric_instructions.sh"*) echo "-n 2" ;;
    "bash bench/startup/measure.sh"*) echo "-n 1" ;;
    "bash bench/cli/throughput.sh"*) echo "-n 1 -l 1000" ;;
    "bash bench/soak/soak.sh"*) echo "-n 50" ;;
    *) return 1 ;;
  esac
}

mapfile -t lines < <(commands)
[ ${#lines[@]} -gt 0 ] || { echo "bench-smoke: $page holds no commands" >&2; exit 1; }
for line in "${lines[@]}"; do
  extra=$(short_form "$line") || { echo "bench-smoke: no short form for: $line" >&2; exit 1; }
  # .ci/run is what runs this script; it proves itself.
  [ "$extra" = skip ] && continue
  echo "bench-smoke: $line $extra"
  log=$(mktemp)
  # The build steps and benchmarks are quiet on success; a failure shows everything they said.
  if ! bash -c "$line $extra" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "bench-smoke: FAILED: $line $extra" >&2
    exit 1
  fi
  rm -f "$log"
done
echo "bench-smoke: all ${#lines[@]} commands of $(basename "$page") ran"
