#!/usr/bin/env bash
# Builds Velmora and runs every test.   scripts/test.sh [preset]   (default or sanitize)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
preset=${1:-default}
bash scripts/setup.sh test
cmake --preset "$preset" -DVELMORA_BUILD_TESTS=ON
cmake --build --preset "$preset"
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
ctest --preset "$preset" -j "$jobs"
