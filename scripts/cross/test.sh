#!/usr/bin/env bash
# Builds Velmora for another target and runs its tests there, from this machine.
#   scripts/cross/test.sh arm64     arm64 Linux: cross g++, tests under qemu, Qt from a private root
#   scripts/cross/test.sh windows   Windows x86-64: mingw-w64, tests under wine64, no Qt
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
target=${1:-}
case $target in
  arm64|windows) ;;
  *) echo "usage: scripts/cross/test.sh arm64|windows" >&2; exit 2 ;;
esac
start=$SECONDS
bash scripts/setup.sh cross
if [ "$target" = arm64 ]; then
  VELMORA_ARM64_SYSROOT=$(bash scripts/cross/arm64-sysroot.sh)
  export VELMORA_ARM64_SYSROOT
fi
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
cmake --preset "$target" -DVELMORA_BUILD_TESTS=ON
cmake --build --preset "$target" -j "$jobs"
built=$SECONDS
ctest --preset "$target" -j "$jobs"
echo "$target: set up and built in $((built - start)) s, tested in $((SECONDS - built)) s"
