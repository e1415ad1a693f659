# What every benchmark script does before it measures, sourced at its start:
#   bench_root                             the source tree
#   bench_options NAME COUNT BUILD_DIR "$@"
#       reads the options of a benchmark that repeats something COUNT times on one build,
#       -n COUNT and -b BUILD_DIR (NAME is COUNT's name in the usage line), into bench_count
#       and bench_build, which start as the defaults given
#   bench_prepare SETUP PRESET BUILD_DIR TARGET...
#       installs the packages of scripts/setup.sh SETUP (none for -), configures BUILD_DIR with
#       PRESET unless it is configured already, and builds the targets there
set -euo pipefail
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bench_options() {
  local name=$1 option OPTIND=1
  bench_count=$2 bench_build=$3
  shift 3
  while getopts n:b: option; do
    case $option in
      n) bench_count=$OPTARG ;;
      b) bench_build=$(realpath -m "$OPTARG") ;;
      *) echo "usage: $0 [-n $name] [-b BUILD_DIR]" >&2; exit 2 ;;
    esac
  done
}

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
