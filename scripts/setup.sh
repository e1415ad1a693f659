#!/usr/bin/env bash
# Installs the Debian packages Velmora needs when any is missing.
#   scripts/setup.sh build   what building and starting the program needs
#   scripts/setup.sh test    that, and what the test suite needs
#   scripts/setup.sh bench   that, and the peers the start-up benchmark measures beside Velmora
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lists=("$here/packages/build.txt")
case ${1:-build} in
  build) ;;
  test) lists+=("$here/packages/test.txt") ;;
  bench) lists+=("$here/packages/test.txt" "$here/packages/bench.txt") ;;
  *) echo "usage: $0 [build|test|bench]" >&2; exit 2 ;;
esac

wanted=$(grep -hv '^\s*\(#\|$\)' "${lists[@]}" | sort -u)
missing=()
for pkg in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
