#!/usr/bin/env bash
# The end-to-end test: the built program under Xvfb and openbox, driven by real key events, read
# back over the accessibility bus.   run_e2e.sh PROGRAM [DPI]   (the screen's density, default 96)
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1  # no cache files in the source tree
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
x_session_begin e2e "$1"
program=$x_session_program

x_session_start 1280x1024 wm "${2:-96}"
echo "e2e: Xvfb on $DISPLAY at ${2:-96} dpi with openbox"

# The program's accessibility bridge and the AT-SPI registry live on this private session bus,
# which ends with the test.
x_session_spawn dbus-run-session -- /usr/bin/python3 "$here/e2e_velmora.py" "$program"
wait "$x_session_last_pid"
