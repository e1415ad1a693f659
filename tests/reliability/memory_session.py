"""A session of the real program for the memory check: solves, faults, the how-to-use window, the
end by Alt+X. The program runs under the command given after it (valgrind, or nothing for a
LeakSanitizer build); the session's result is the program's exit code.

    memory_session.py PROGRAM [WRAPPER...]

Driven by real key presses (XTEST); only window-manager state is read back. The session has a
bus, as a desktop has, so the program's accessibility bridge asks it whether a screen reader
is on; none is.
"""

import os
import subprocess
import sys
import time

import desktop as d
from desktop import Failure

MAIN_TITLE = "Velmora"
HELP_TITLE = "How to use the Velmora"
SLOW = 120.0  # valgrind runs the program some 30 times slower


def log(text):
    print(f"memory session: {text}", flush=True)


def main(argv):
    command = argv[1:] + argv[:1]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen(command, env=env)
    try:
        code = drive(process)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    return code


def drive(process):
    def alive():
        if process.poll() is not None:
            raise Failure(f"the program ended early with exit code {process.returncode}")
        return True

    def program_windows():
        # Under valgrind the window's _NET_WM_PID is the program's own pid, which is the
        # wrapper's: valgrind runs the program in its own process.
        return d.windows_of(process.pid)

    def find(title, exclude=()):
        return next((w for w, t in program_windows() if t == title and w not in exclude), None)

    form1 = d.wait_for("the main window", lambda: alive() and find(MAIN_TITLE), timeout=SLOW)
    d.wait_for("the main window to be active", lambda: d.active_window() == form1, timeout=SLOW)
    time.sleep(0.5)

    def solve(a, b, c, box_expected):
        d.key("ctrl+a")  # A has the focus: replace its text, then B and C after Tab
        d.type_text(a)
        d.key("Tab")
        d.type_text(b)
        d.key("Tab")
        d.type_text(c)
        d.key("alt+s")
        try:
            box = d.wait_for("an error box", lambda: alive() and find(MAIN_TITLE, {form1}),
                             timeout=SLOW if box_expected else 3)
        except Failure:
            if box_expected:
                raise
            box = None
        if box:
            d.wait_for("the error box to be active", lambda: d.active_window() == box, timeout=SLOW)
            d.key("Return")
            d.wait_for("the error box to close", lambda: alive() and not find(MAIN_TITLE, {form1}),
                       timeout=SLOW)
            d.wait_for("the main window to be active again", lambda: d.active_window() == form1,
                       timeout=SLOW)
        d.key("shift+Tab", "shift+Tab")  # back to A
        log(f"{a}, {b}, {c}: {'an error box' if box else 'roots'}")

    solve("1", "-3", "2", False)
    # Every fault shows its box under valgrind too: the arithmetic and its flags are the
    # program's own, not the floating-point unit's.
    solve("abc", "1", "1", True)
    solve("1e39", "1", "1", True)
    solve("1", "0", "1", True)
    solve("0", "-2", "1", True)
    solve("0", "2", "1", True)
    solve("1", "0", "-2", False)

    d.key("alt+h", "h")
    form2 = d.wait_for("the how-to-use window", lambda: alive() and find(HELP_TITLE), timeout=SLOW)
    d.wait_for("the how-to-use window to be active", lambda: d.active_window() == form2, timeout=SLOW)
    log("the how-to-use window is open")
    d.run("xdotool", "windowactivate", "--sync", str(form1))
    time.sleep(0.3)
    d.key("alt+x")
    try:
        code = process.wait(timeout=SLOW)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end after Alt+X")
    log(f"ended by Alt+X with exit code {code}")
    return code


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except Failure as failure:
        log(f"FAILED: {failure}")
        sys.exit(1)
