# What every benchmark script does before it measures, sourced at its start:
#   bench_root                             the source tree
#   bench_prepare SETUP PRESET BUILD_DIR TARGET...
#       installs the packages of scripts/setup.sh SETUP (none for -), configures BUILD_DIR with
#       PRESET unless it is configured already, and builds the targets there
set -euo pipefail
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bench_prepare() {
  local setup=$1 preset=$2 build
  build=$(realpath -m "$3")
  shift 3
  if [ "$setup" != - ]; then bash "$bench_root/scripts/setup.sh" "$setup"; fi
  if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$bench_root" && cmake --preset "$preset" -B "$build" >/dev/null)
  fi
  cmake --build "$build" --target "$@" >/dev/null
}
