#!/usr/bin/env bash
# Installs the Debian packages Velmora needs when any is missing.
#   scripts/setup.sh build   what building and starting the program needs
#   scripts/setup.sh test    that, and what the test suite needs
#   scripts/setup.sh bench   that, and the peers the start-up benchmark measures beside Velmora
#   scripts/setup.sh cross   that of build, and what the arm64 and Windows builds need
#                            (with dpkg's foreign architecture arm64, for Qt's arm64 packages)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=${1:-build}
lists=("$here/packages/build.txt")
case $mode in
  build) ;;
  test) lists+=("$here/packages/test.txt") ;;
  bench) lists+=("$here/packages/test.txt" "$here/packages/bench.txt") ;;
  cross) lists+=("$here/packages/cross.txt") ;;
  *) echo "usage: scripts/setup.sh [build|test|bench|cross]" >&2; exit 2 ;;
esac

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# The arm64 build takes Qt from Debian's arm64 packages, so apt must know them.
need_update=false
if [ "$mode" = cross ]; then
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "Adding the arm64 architecture to dpkg"
    "${sudo[@]}" dpkg --add-architecture arm64
    need_update=true
  elif ! apt-cache policy libc6:arm64 2>/dev/null | grep -q 'Candidate: [0-9]'; then
    need_update=true
  fi
fi

wanted=$(grep -hv '^\s*\(#\|$\)' "${lists[@]}" | sort -u)
missing=()
for pkg in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -eq 0 ] && ! $need_update; then exit 0; fi

# apt and dpkg say a great deal even when asked to be quiet: it goes to a log, shown on failure.
log=$(mktemp "${TMPDIR:-/tmp}/velmora-setup.XXXXXX")
trap 'rm -f "$log"' EXIT
apt_quietly() {
  if ! "${sudo[@]}" "$@" </dev/null >>"$log" 2>&1; then
    cat "$log" >&2
    echo "setup: '$*' failed" >&2
    exit 1
  fi
}
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
else
  echo "Updating apt's package lists"
fi
apt_quietly apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
apt_quietly apt-get install -y -qq --no-install-recommends "${missing[@]}"
