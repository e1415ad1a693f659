"""End-to-end run of the built program under a real X server and window manager.

Started inside its own X session and D-Bus session by tests/support/desktop/run.sh:
    e2e_velmora.py PROGRAM
Everything the user does here is a real key press or click (XTEST); everything checked is what
the window manager and a screen reader see.

Window geometry is the outer frame, as the user sees it: openbox reparents each window into a
frame window, a child of the root; its geometry from the X server (xwininfo, border included) is
the frame. It must equal the client window's absolute geometry grown by the _NET_FRAME_EXTENTS
openbox publishes, or the test fails. Centred means that frame's corner is at
((W - w) div 2, (H - h) div 2), each at least 0, for the screen's W x H and the frame's w x h.
Stacking order is openbox's _NET_CLIENT_LIST_STACKING (bottom to top); the active window is
_NET_ACTIVE_WINDOW.
"""

import os
import re
import subprocess
import sys
import time

import desktop as d
from desktop import HELP_TITLE, MAIN_TITLE, START_TIMEOUT, Failure, check, wait_for_texts


def step(text):
    print(f"e2e: {text}", flush=True)


def check_centred(window, what):
    """Centred means the outer frame (decorations included) sits at (W - w) div 2, (H - h) div 2.

    The window manager may place a new window and the program settle it a moment later, so this
    waits a little for the frame to reach the centre before it fails.
    """
    screen_w, screen_h = d.screen_size()

    def centred():
        try:
            outer = d.outer_rect(window)
        except Failure:
            return None  # caught between the frame's move and the client's: not settled yet
        want = (max(0, (screen_w - outer.width) // 2), max(0, (screen_h - outer.height) // 2))
        return (outer, want) if (outer.left, outer.top) == want else None

    try:
        outer, _ = d.wait_for(f"{what} centred", centred, timeout=3)
    except Failure:
        outer = d.outer_rect(window)  # fails on its own if frame and extents still disagree
        raise Failure(f"{what} is not centred: outer frame {outer} on a {screen_w}x{screen_h} "
                      f"screen, expected its corner at {max(0, (screen_w - outer.width) // 2)},"
                      f"{max(0, (screen_h - outer.height) // 2)}")
    step(f"{what} centred: outer frame {outer} on a {screen_w}x{screen_h} screen, "
         f"client {d.client_rect(window)}, frame extents (l, r, t, b) {d.frame_extents(window)}")
    return outer


def check_whole_layout_shows(app, window):
    """Both buttons, the lowest controls, lie inside the window's client area."""
    client = d.client_rect(window)
    for name in ("Solve", "Exit"):
        button = d.wait_for(f"the button {name}", lambda: d.accessible_named(
            app, name, (d.Atspi.Role.PUSH_BUTTON,)))
        r = d.screen_extents(button)
        check(r.width > 0 and r.height > 0 and client.contains(r.left, r.top)
              and client.contains(r.right - 1, r.bottom - 1),
              f"the button {name} at {r} is not inside the client area {client}")
    step(f"both buttons inside the client area {client}")


def check_key_bindings(app):
    """Every action of a button, a menu and a menu item names one key, Alt and the accelerator
    letter in upper case, as a screen reader reads it out."""
    push, item = d.Atspi.Role.PUSH_BUTTON, d.Atspi.Role.MENU_ITEM
    for name, role, key in (("Solve", push, "Alt+S"), ("Exit", push, "Alt+X"), ("File", item, "Alt+F"),
                            ("Help", item, "Alt+H"), ("Exit", item, "Alt+X"), ("How To Use", item, "Alt+H")):
        node = d.wait_for(f"{name} on the accessibility bus", lambda: d.accessible_named(app, name, (role,)))
        count = d.Atspi.Action.get_n_actions(node)
        keys = [d.Atspi.Action.get_key_binding(node, i) for i in range(count)]
        check(count > 0 and keys == [key] * count, f"{name}: the key bindings of its actions are {keys}, not {key}")
    step("every button, menu and menu item names its key as Alt and the upper-case letter")


# _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status; the bits of a title
# bar's minimize and maximize buttons.
MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x08, 0x10
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40


def check_frame_buttons(window, what, minimize):
    """The window asks the window manager for a minimize button only if it has one, and never
    for a maximize button. (openbox draws both whatever it is asked: the request is what the
    program controls.)"""
    value = d.window_property(window, "_MOTIF_WM_HINTS") or ""
    fields = [int(v, 16) for v in re.findall(r"0x[0-9a-fA-F]+", value)]
    check(len(fields) == 5 and fields[0] & 0x3 == 0x3, f"{what}: _MOTIF_WM_HINTS {value!r}")
    functions, decorations = fields[1], fields[2]
    asked = (bool(functions & MWM_FUNC_MINIMIZE), bool(decorations & MWM_DECOR_MINIMIZE),
             bool(functions & MWM_FUNC_MAXIMIZE), bool(decorations & MWM_DECOR_MAXIMIZE))
    check(asked == (minimize, minimize, False, False),
          f"{what}: minimize (function, button), maximize (function, button) asked: {asked}")
    step(f"{what} asks for {'a minimize button and ' if minimize else ''}no maximize button")


def stacking_index(window):
    order = d.client_windows_stacking()
    return order.index(window) if window in order else -1


def wait_active(window, what):
    d.wait_for(f"{what} to be the active window", lambda: d.active_window() == window)


def save_screen(name):
    """What the screen showed, for whoever reads the failure (in the test's build folder)."""
    try:
        d.run("import", "-window", "root", name)
        print(f"e2e: the screen at the failure: {os.path.abspath(name)}", file=sys.stderr)
    except (OSError, subprocess.CalledProcessError):
        pass


def main(program):
    process = subprocess.Popen([program], env=d.environment_for_program())
    try:
        try:
            run_checks(process)
        except (Failure, subprocess.CalledProcessError):
            save_screen("e2e-failure.png")
            raise
        step("Alt+X")
        d.key("alt+x")
        d.check_ends_with_zero(process, "Alt+X")
        step("ended with exit code 0")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def run_checks(process):
    pid = process.pid

    def alive():
        return d.still_running(process)

    form1 = d.wait_for("the main window", lambda: alive() and d.find_window(pid, MAIN_TITLE),
                       timeout=START_TIMEOUT)
    wait_active(form1, "the main window")
    check_centred(form1, "main window")
    check_frame_buttons(form1, "main window", minimize=True)

    app = d.wait_for("the program on the accessibility bus",
                     lambda: alive() and d.accessible_application(pid), timeout=START_TIMEOUT)
    d.Atspi.Accessible.set_cache_mask(app, d.Atspi.Cache.NONE)
    d.wait_for("fields A, B, C, X1, X2 on the accessibility bus",
               lambda: all(d.field(app, n) for n in ("A", "B", "C", "X1", "X2")))
    check_whole_layout_shows(app, form1)
    check_key_bindings(app)
    # Keys sent the moment a window maps can be lost before it has the input focus.
    time.sleep(0.1)

    step("types 1, Tab, -3, Tab, 2, Alt+S")
    d.type_text("1")
    d.key("Tab")
    d.type_text("-3")
    d.key("Tab")
    d.type_text("2")
    d.key("alt+s")
    wait_for_texts(app, {"A": "1", "B": "-3", "C": "2", "X1": "2", "X2": "1"}, "the roots")
    step("X1 = 2, X2 = 1")

    step("Shift+Tab twice to A (selects it), types abc, Alt+S")
    d.key("shift+Tab", "shift+Tab")
    d.type_text("abc")
    wait_for_texts(app, {"A": "abc"}, "abc in A")
    d.key("alt+s")
    box = d.wait_for("the error box", lambda: alive() and d.find_window(pid, MAIN_TITLE, {form1}))
    wait_active(box, "the error box")
    step(f"error box captioned {d.window_title(box)!r}")
    said, _ = d.check_error_box(app, "'abc' is not a valid floating point value.")
    step(f"error box says {said!r}")
    step("with the box open, over the accessibility bus: sets A, B, C, presses Solve, Exit, File > Exit")
    d.check_nothing_acts_behind_the_box(process, app)
    check([w for w, _ in d.windows_of(pid) if w not in (form1, box)] == [],
          f"behind the error box a window opened: {d.windows_of(pid)}")
    step("nothing behind the box took any of it")
    d.key("Return")
    d.wait_for("the error box to close", lambda: d.find_window(pid, MAIN_TITLE, {form1}) is None)
    wait_active(form1, "the main window after the error box")
    wait_for_texts(app, {"A": "abc", "X1": "2", "X2": "1"}, "fields kept after the error")
    d.wait_for("the focus back in A", lambda: d.has_focus(d.field(app, "A")), timeout=5)
    step("box closed, main window active again with the focus in A, results unchanged")

    step("Alt+H, H")
    d.key("alt+h")
    time.sleep(0.1)  # the menu pops up on its own; the letter must reach it, not the window
    d.key("h")
    form2 = d.wait_for("the how-to-use window", lambda: d.find_window(pid, HELP_TITLE))
    wait_active(form2, "the how-to-use window")
    check_centred(form2, "how-to-use window")
    check_frame_buttons(form2, "how-to-use window", minimize=False)
    check(stacking_index(form2) > stacking_index(form1),
          f"the how-to-use window is not above the main window: stacking {d.client_windows_stacking()}")
    step("how-to-use window above the main window")

    # A click where the main window shows: the field A, or its title bar if Form2 covers the field.
    f2 = d.outer_rect(form2)
    a = d.screen_extents(d.field(app, "A"))
    x, y = a.left + a.width // 2, a.top + a.height // 2
    if f2.contains(x, y):
        f1 = d.outer_rect(form1)
        x, y = f1.left + f1.width // 2, f1.top + d.frame_extents(form1)[2] // 2
    step(f"clicks the main window at {x},{y}")
    d.click_at(x, y)
    wait_active(form1, "the main window after the click")
    time.sleep(0.2)  # let the window manager restack, if it were going to
    check(d.is_viewable(form2), "the how-to-use window disappeared after the click")
    check(stacking_index(form2) > stacking_index(form1),
          "after clicking the main window the how-to-use window went below it: "
          f"stacking {d.client_windows_stacking()}, main {form1:#x}, how-to-use {form2:#x}")
    step("main window active, how-to-use window still above it")


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except (Failure, subprocess.CalledProcessError) as error:
        print(f"e2e: FAILED: {error}", file=sys.stderr, flush=True)
        sys.exit(1)
