#!/usr/bin/env bash
# The GUI monkey: the built program under its own Xvfb, openbox and D-Bus session.
#   run_monkey.sh PROGRAM          (VELMORA_MONKEY_SEED=N replays a run)
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1  # no cache files in the source tree
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(realpath "$1")
[ -x "$program" ] || { echo "monkey: no program at $program" >&2; exit 1; }

# The X session of the end-to-end test: a free display number, openbox, clean-up on exit.
# shellcheck source=../e2e/x_session.sh
source "$here/../e2e/x_session.sh"
trap x_session_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Under the sanitize preset: the X libraries' reports that AddressSanitizer misreads, listed
# with their reasons beside the end-to-end test.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$here/../e2e/asan.supp"
fi

x_session_start 1024x768 wm
echo "monkey: Xvfb on $DISPLAY with openbox"
x_session_spawn dbus-run-session -- /usr/bin/python3 "$here/monkey.py" "$program"
wait "$x_session_last_pid"
