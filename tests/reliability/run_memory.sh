#!/usr/bin/env bash
# The memory check: a session of the built program under its own Xvfb and openbox.
#   run_memory.sh valgrind PROGRAM    under valgrind memcheck (a build without sanitizers)
#   run_memory.sh lsan PROGRAM        an AddressSanitizer build, its LeakSanitizer on at the end
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=$1

# shellcheck source=../e2e/x_session.sh
source "$here/../e2e/x_session.sh"
x_session_begin memory "$2"
program=$x_session_program

case $mode in
  valgrind)
    # Definite and indirect leaks and every memory error count; the toolkit's own reports are
    # suppressed, each with its reason, in valgrind.supp.
    wrapper=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=full
             --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect
             --suppressions="$here/valgrind.supp" --num-callers=30 --quiet
             --child-silent-after-fork=yes ${VELMORA_VALGRIND_EXTRA:-})
    ;;
  lsan)
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1"
    export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
    wrapper=()
    ;;
  *) echo "memory: mode is valgrind or lsan" >&2; exit 2 ;;
esac

x_session_start 1024x768 wm
echo "memory: Xvfb on $DISPLAY with openbox, $mode"
# A session bus of its own, as on a desktop (without one the D-Bus library would try to start one).
x_session_spawn dbus-run-session -- /usr/bin/python3 "$here/memory_session.py" "${wrapper[@]}" -- "$program"
wait "$x_session_last_pid"
