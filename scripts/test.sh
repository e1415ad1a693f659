#!/usr/bin/env bash
# Builds Velmora and runs every test.   scripts/test.sh [preset]   (default or sanitize)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
preset=${1:-default}
. scripts/lib/steps.sh
bash scripts/setup.sh test
step_configure "$preset" -DVELMORA_BUILD_TESTS=ON
step_build "$preset"
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
log=build/$preset/test.log
echo "Running the tests of build/$preset ($jobs at a time)"
if ctest --preset "$preset" -j "$jobs" >"$log" 2>&1; then
  # The summary: how many passed, and the total time.
  grep -E 'tests passed|Total Test time' "$log"
else
  # Every test's line but those that passed: the failures with their output, and the summary.
  grep -vE '^ *([0-9]+/[0-9]+ Test +#[0-9]+: .* Passed |Start +[0-9]+: )' "$log" >&2
  echo "Some tests failed (the whole output: $log)" >&2
  exit 1
fi
