"""A density far beyond the screen, asked for in QT_FONT_DPI, of the program as a native Wayland
client under weston (headless), as broken_session.py asks it under X11.

Started inside its own weston and D-Bus session by tests/support/desktop/run.sh:
    huge_density_wayland.py PROGRAM
The density is honoured only up to what lets the windows fit the screen, and one line on standard
error says so. The toolkit's own style takes the density it reads at its start for every margin
it draws: the menu bar's captions must stay inside the window, and the error box must show.
"""

import subprocess
import sys

import desktop as d
import wayland as w
from desktop import MAIN_TITLE, START_TIMEOUT, Failure, check

DENSITY = "100000"


def step(text):
    print(f"huge density (Wayland): {text}", flush=True)


def main(program):
    env = w.environment_for_program()
    env.pop("WAYLAND_DEBUG", None)  # standard error holds only what the program says
    env["QT_FONT_DPI"] = DENSITY
    process = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True)
    try:
        run_checks(process)
        d.check_ends_with_zero(process, "Exit")
        lines = process.stderr.read().splitlines()
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    check(len(lines) == 1 and f"QT_FONT_DPI asks for {DENSITY} pixels per inch" in lines[0],
          f"standard error said {lines!r}, expected one line on QT_FONT_DPI")
    step(f"one line on standard error: {lines[0]!r}")
    step("ended with exit code 0")


def run_checks(process):
    app = d.wait_for("the program on the accessibility bus",
                     lambda: d.still_running(process) and d.accessible_application(process.pid),
                     timeout=START_TIMEOUT)
    d.Atspi.Accessible.set_cache_mask(app, d.Atspi.Cache.NONE)
    form1 = d.wait_for("the main window on the accessibility bus",
                       lambda: d.accessible_named(app, MAIN_TITLE, (d.Atspi.Role.FRAME, d.Atspi.Role.WINDOW)))
    window = d.screen_extents(form1)
    for name in ("File", "Help"):
        r = d.screen_extents(w.menu_item(app, name))
        check(r.width > 0 and r.right <= window.width and r.bottom <= window.height,
              f"the menu {name} at {r} lies outside the main window's {window.width} x {window.height}")
    step(f"File and Help inside the main window's {window.width} x {window.height}")

    w.set_text(d.field(app, "A"), "abc")
    w.press(w.button(app, "Solve"))
    said, ok = d.check_error_box(app, "'abc' is not a valid floating point value.")
    step(f"error box says {said!r}")
    w.press(ok)
    d.wait_for("the error box to close", lambda: d.accessible_named(
        app, MAIN_TITLE, (d.Atspi.Role.ALERT, d.Atspi.Role.DIALOG)) is None)
    w.press(w.button(app, "Exit"))


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        print(f"huge density (Wayland): FAILED: {error}", file=sys.stderr, flush=True)
        sys.exit(1)
