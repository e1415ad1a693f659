#!/usr/bin/env bash
# The end-to-end test: the built program under Xvfb and openbox, driven by real key events, read
# back over the accessibility bus.   run_e2e.sh PROGRAM
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1  # no cache files in the source tree
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(realpath "$1")
[ -x "$program" ] || { echo "e2e: no program at $program" >&2; exit 1; }

# shellcheck source=x_session.sh
source "$here/x_session.sh"
trap x_session_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Under the sanitize preset: what the X libraries do that AddressSanitizer misreads is listed,
# with the reason, in asan.supp.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$here/asan.supp"
fi

x_session_start 1280x1024 wm
echo "e2e: Xvfb on $DISPLAY with openbox"

# The program's accessibility bridge and the AT-SPI registry live on this private session bus,
# which ends with the test.
x_session_spawn dbus-run-session -- /usr/bin/python3 "$here/e2e_velmora.py" "$program"
wait "$x_session_last_pid"
