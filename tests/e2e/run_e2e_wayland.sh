#!/usr/bin/env bash
# The Wayland end-to-end test: the built program as a native Wayland client under weston's
# headless backend, driven and read over the accessibility bus.   run_e2e_wayland.sh PROGRAM
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1  # no cache files in the source tree
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=wayland_session.sh
source "$here/wayland_session.sh"
x_session_begin e2e-wayland "$1"
program=$x_session_program

wayland_session_start 1280x1024
echo "e2e-wayland: weston (headless, pixman) on $WAYLAND_DISPLAY"

x_session_spawn dbus-run-session -- /usr/bin/python3 "$here/e2e_wayland.py" "$program" "$PWD"
wait "$x_session_last_pid"
