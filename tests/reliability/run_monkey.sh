#!/usr/bin/env bash
# The GUI monkey: the built program under its own Xvfb, openbox and D-Bus session.
#   run_monkey.sh PROGRAM          (VELMORA_MONKEY_SEED=N replays a run)
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1  # no cache files in the source tree
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The X session of the end-to-end test: a free display number, openbox, clean-up on exit.
# shellcheck source=../e2e/x_session.sh
source "$here/../e2e/x_session.sh"
x_session_begin monkey "$1"
program=$x_session_program
# Read only by a sanitizer build's LeakSanitizer, which is on there whatever ASAN_OPTIONS says.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/monkey-lsan.supp:print_suppressions=0"

x_session_start 1024x768 wm
echo "monkey: Xvfb on $DISPLAY with openbox"
x_session_spawn dbus-run-session -- /usr/bin/python3 "$here/monkey.py" "$program"
wait "$x_session_last_pid"
