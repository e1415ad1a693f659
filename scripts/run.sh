#!/usr/bin/env bash
# Builds Velmora and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh build
cmake --preset default -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build --preset default
program=build/default/src/app/velmora
if [ -x "$program" ]; then
  exec "$program"
fi
echo "Built the solver libraries in build/default; the program itself is not part of this tree yet."
