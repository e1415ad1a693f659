#!/usr/bin/env bash
# Builds Velmora and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh build
cmake --preset default -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build --preset default
exec build/default/src/app/velmora "$@"
