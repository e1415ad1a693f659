#!/usr/bin/env bash
# Runs a Windows program under wine64 in the given wine prefix, made on first use.
#   scripts/cross/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#   scripts/cross/wine-run.sh PREFIX              makes the prefix only
# Tests start many programs at once; the first of them makes the prefix while the others wait.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# No Mono or Gecko: nothing of ours needs them, and wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=${VELMORA_WINE64:-/usr/lib/wine/wine64}
if [ ! -f "$WINEPREFIX/.velmora-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.velmora-ready" ]; then
      "$wine" wineboot --init </dev/null >/dev/null 2>&1
      "$(dirname "$wine")/wineserver" -w
      touch "$WINEPREFIX/.velmora-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
[ $# -eq 0 ] && exit 0
exec "$wine" "$@"
