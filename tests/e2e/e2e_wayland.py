"""End-to-end run of the built program as a native Wayland client under weston (headless).

Started inside its own weston and D-Bus session by tests/support/desktop/run.sh:
    e2e_wayland.py PROGRAM WORKDIR   (the protocol log is written to WORKDIR)
Everything is done through the accessibility bus, as a screen reader would: the fields are set,
buttons and menu items pressed by their actions, texts read back. Whether the how-to-use window
is owned by the main window, so the compositor keeps it above, is read from the program's own
Wayland requests (the toplevel's parent), and so are each window's outer size and the
minimizing. Each window's frame is the program's own: its buttons are read from its caption.
"""

import os
import subprocess
import sys

import desktop as d
import wayland as w
from desktop import HELP_TITLE, MAIN_TITLE, START_TIMEOUT, Failure, check, wait_for_texts

# Each window's outer size, frame included, at 96 pixels per inch.
MAIN_SIZE = (254, 330)
HELP_SIZE = (435, 150)


def step(text):
    print(f"e2e-wayland: {text}", flush=True)


def main(program, workdir):
    protocol_log = os.path.join(workdir, "wayland-protocol.log")
    with open(protocol_log, "w") as log:
        process = subprocess.Popen([program], env=w.environment_for_program(),
                                   stderr=log)
    try:
        try:
            run_checks(process, protocol_log)
        except (Failure, subprocess.CalledProcessError):
            try:
                w.screenshot(os.path.join(workdir, "e2e-wayland-failure.png"))
                print(f"e2e-wayland: the screen at the failure: {workdir}/e2e-wayland-failure.png",
                      file=sys.stderr)
            except (OSError, subprocess.CalledProcessError, Failure):
                pass
            raise
        d.check_ends_with_zero(process, "Exit")
        step("ended with exit code 0")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def run_checks(process, protocol_log):
    pid = process.pid

    def alive():
        return d.still_running(process)

    app = d.wait_for("the program on the accessibility bus",
                     lambda: alive() and d.accessible_application(pid), timeout=START_TIMEOUT)
    d.Atspi.Accessible.set_cache_mask(app, d.Atspi.Cache.NONE)
    d.wait_for("fields A, B, C, X1, X2 on the accessibility bus",
               lambda: all(d.field(app, n) for n in ("A", "B", "C", "X1", "X2")))
    main_top = d.wait_for("the main window's toplevel",
                          lambda: w.toplevel_titled(protocol_log, MAIN_TITLE))
    step(f"main window is xdg_toplevel@{main_top[0]}")
    main_window = d.wait_for("the main window on the accessibility bus", lambda: d.accessible_named(
        app, MAIN_TITLE, (d.Atspi.Role.FRAME, d.Atspi.Role.WINDOW)))
    check_frame(main_window, "the main window", ["System menu", "Minimize", "Close"])
    check_size(protocol_log, MAIN_TITLE, MAIN_SIZE)

    step("sets A = 1, B = -3, C = 2, presses Solve")
    for name, text in (("A", "1"), ("B", "-3"), ("C", "2")):
        w.set_text(d.field(app, name), text)
    w.press(w.button(app, "Solve"))
    wait_for_texts(app, {"A": "1", "B": "-3", "C": "2", "X1": "2", "X2": "1"}, "the roots")
    step("X1 = 2, X2 = 1")

    step("Help > How To Use")
    w.press(w.menu_item(app, "How To Use"))
    help_top = d.wait_for("the how-to-use window's toplevel",
                          lambda: w.toplevel_titled(protocol_log, HELP_TITLE))
    check(help_top[1]["parent"] == main_top[0],
          f"the how-to-use window (xdg_toplevel@{help_top[0]}) has parent "
          f"{help_top[1]['parent']}, not the main window xdg_toplevel@{main_top[0]}")
    help_window = d.wait_for("the how-to-use window on the accessibility bus", lambda: d.accessible_named(
        app, HELP_TITLE, (d.Atspi.Role.FRAME, d.Atspi.Role.WINDOW, d.Atspi.Role.DIALOG)))
    step("how-to-use window shown, owned by the main window, so kept above it")
    check_frame(help_window, "the how-to-use window", ["System menu", "Close"])
    check_size(protocol_log, HELP_TITLE, HELP_SIZE)
    step("presses the how-to-use window's Close, then Help > How To Use again")
    w.press(frame_button(help_window, "Close"))
    d.wait_for("the how-to-use window to close", lambda: not showing(help_window))
    w.press(w.menu_item(app, "How To Use"))
    d.wait_for("the how-to-use window shown again", lambda: showing(help_window))

    step("sets A = abc, presses Solve")
    w.set_text(d.field(app, "A"), "abc")
    w.press(w.button(app, "Solve"))
    said, ok = d.check_error_box(app, "'abc' is not a valid floating point value.")
    check_frame(d.accessible_named(app, MAIN_TITLE, (d.Atspi.Role.ALERT, d.Atspi.Role.DIALOG)),
                "the error box", ["System menu", "Close"])
    step(f"error box says {said!r}")
    box_top = [(ident, top) for ident, top in w.toplevels(protocol_log).items()
               if top["title"] == MAIN_TITLE and ident != main_top[0]]
    check(len(box_top) == 1 and box_top[0][1]["parent"] == main_top[0],
          f"the error box should be one toplevel owned by the main window xdg_toplevel@{main_top[0]}: "
          f"{box_top}")
    step(f"error box is xdg_toplevel@{box_top[0][0]}, owned by the main window")
    step("with the box open: sets A, B, C, presses Solve, Exit, File > Exit")
    d.check_nothing_acts_behind_the_box(process, app)
    step("nothing behind the box took any of it")
    w.press(ok)
    d.wait_for("the error box to close", lambda: d.accessible_named(
        app, MAIN_TITLE, (d.Atspi.Role.ALERT, d.Atspi.Role.DIALOG)) is None)
    wait_for_texts(app, {"A": "abc", "X1": "2", "X2": "1"}, "fields kept after the error")
    step("box closed, results unchanged")

    step("presses the main window's Minimize")
    w.press(frame_button(main_window, "Minimize"))
    d.wait_for("the main window's minimize request",
               lambda: w.toplevel_titled(protocol_log, MAIN_TITLE)[1]["minimized"])
    step("the main window asked the compositor to minimize it")

    step("presses Exit")
    alive()
    w.press(w.button(app, "Exit"))


def check_frame(window, name, buttons):
    """The window's frame is the program's, with the window's own buttons and no others."""
    found = d.wait_for(f"{name}'s frame", lambda: d.frame_buttons(window) or None, timeout=5)
    check(found == buttons, f"{name}'s frame should have the buttons {buttons}; it has {found}")
    step(f"{name}'s frame has {', '.join(found)}")


def frame_button(window, name):
    for child in d.descendants_with_role(window, d.Atspi.Role.PUSH_BUTTON):
        if child.get_name() == name and name in d.frame_buttons(window):
            return child
    raise Failure(f"no {name} button in the frame of {window.get_name()!r}")


def check_size(protocol_log, title, size):
    """The window's outer size, frame included: what its surface is, with no frame of the
    toolkit's around it."""
    found = d.wait_for(f"the size of {title!r}",
                       lambda: (w.toplevel_titled(protocol_log, title) or (0, {}))[1].get("size"))
    check(found == size, f"{title!r} should be {size[0]} x {size[1]} with its frame; it is {found}")
    step(f"{title!r} is {found[0]} x {found[1]}, frame included")


def showing(node):
    return node.get_state_set().contains(d.Atspi.StateType.SHOWING)


if __name__ == "__main__":
    try:
        main(sys.argv[1], sys.argv[2])
    except (Failure, subprocess.CalledProcessError) as error:
        print(f"e2e-wayland: FAILED: {error}", file=sys.stderr, flush=True)
        sys.exit(1)
