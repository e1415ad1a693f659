#!/usr/bin/env bash
# Runs every fuzz target for a long time (10 minutes each by default, all side by side) and
# prints how many runs each made. The corpus each grows is kept in fuzz/corpus-work, so the
# next long run goes on from there.
#
#   scripts/fuzz-long.sh [SECONDS]          e.g.  nohup scripts/fuzz-long.sh 600 &
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
bash "$root/scripts/setup.sh" test
mkdir -p "$root/fuzz/corpus-work"
echo "fuzzing each target for $seconds s, started $(date -u '+%Y-%m-%d %H:%M UTC')"
bash "$root/fuzz/run_fuzzers.sh" "$root/build/fuzz-long" "$seconds" "$root/fuzz/corpus-work"
