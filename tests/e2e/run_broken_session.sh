#!/usr/bin/env bash
# The program in a broken session (closed descriptors, a gone stderr reader, end signals, its
# window destroyed by another client, a toolkit that cannot start), under Xvfb and openbox.
#   run_broken_session.sh PROGRAM
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1  # no cache files in the source tree
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
x_session_begin broken-session "$1"
x_session_start 1024x768 wm
echo "broken session: Xvfb on $DISPLAY with openbox"
# A session bus of its own, as on a desktop.
x_session_spawn dbus-run-session -- /usr/bin/python3 "$here/broken_session.py" "$x_session_program"
wait "$x_session_last_pid"
