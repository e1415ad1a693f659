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
if [ "$target" = windows ]; then
  # One wine server for the whole run. Left to itself it ends a moment after the last program
  # does, and a test that starts just then loses its connection to it.
  wine_server=(env WINEPREFIX="$root/build/windows/wine-prefix" "$(dirname "${VELMORA_WINE64:-/usr/lib/wine/wine64}")/wineserver")
  bash scripts/cross/wine-run.sh "$root/build/windows/wine-prefix"
  "${wine_server[@]}" -p 2>/dev/null || true  # or the one already running
  # Wine's own services start with the first program and outlive it: started here, they hold
  # no test's output open, which ctest would wait on.
  WINEPREFIX="$root/build/windows/wine-prefix" "${VELMORA_WINE64:-/usr/lib/wine/wine64}" wineboot </dev/null >/dev/null 2>&1
  trap '"${wine_server[@]}" -k 2>/dev/null || true' EXIT
fi
ctest --preset "$target" -j "$jobs"
echo "$target: set up and built in $((built - start)) s, tested in $((SECONDS - built)) s"
