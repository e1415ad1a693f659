#!/usr/bin/env bash
# Builds Velmora and starts it. It builds in a folder of its own (the run preset, build/run,
# without the tests), so the test build in build/default is never reconfigured under ctest.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. scripts/lib/steps.sh
bash scripts/setup.sh build
step_configure run
step_build run
echo "Starting build/run/src/app/velmora"
exec build/run/src/app/velmora "$@"
