"""The frame the program draws for itself on Wayland, used with a real pointer and keys: weston
runs as a window of an Xvfb, whose pointer and keys (xdotool) are weston's seat.

Started by tests/support/desktop/run.sh --wayland-seat:
    frame_pointer_wayland.py PROGRAM WORKDIR   (the protocol log is written to WORKDIR)
Dragging the caption and the border is handed to the compositor (the program's move and resize
requests, and where weston then shows the window); the active window's caption is drawn in the
highlight; the system menu opens from its button and by Alt+Space; Alt+F4 closes the how-to-use
window; the Minimize button asks the compositor to minimize. Where each window stands is read
from weston's screenshots, as the difference to the screen without it.
"""

import os
import re
import subprocess
import sys
import time

import desktop as d
import wayland as w
from desktop import HELP_TITLE, MAIN_TITLE, START_TIMEOUT, Failure, check

# The frame at 96 pixels per inch, as the program draws it: the border, the caption's height and
# the side of a caption button.
BORDER = 4
CAPTION = 21
BUTTON = 17
MAIN_SIZE = (254, 330)
# xdg_toplevel's resize edge for the right side.
RIGHT_EDGE = 8


def step(text):
    print(f"frame (Wayland, pointer): {text}", flush=True)


def pointer(*args):
    d.run("xdotool", *[str(a) for a in args])


def drag(start, moved, handed_over):
    """Presses the left button at start, waits until the program has handed the drag to the
    compositor (handed_over() is true; a slow program's request after the button is let go
    would come too late), moves by moved in small steps, and lets go."""
    x, y = start
    pointer("mousemove", x, y)
    time.sleep(0.2)
    pointer("mousedown", 1)
    try:
        d.wait_for("the program to hand the drag to the compositor", handed_over, timeout=10)
    finally:
        if not handed_over():
            pointer("mouseup", 1)
    for i in range(1, 11):
        pointer("mousemove", x + moved[0] * i // 10, y + moved[1] * i // 10)
        time.sleep(0.03)
    time.sleep(0.2)
    pointer("mouseup", 1)
    time.sleep(0.3)


def click(at):
    pointer("mousemove", *at)
    time.sleep(0.2)
    pointer("click", 1)


class Screen:
    """Where the program's windows stand on weston's output, from its screenshots."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.count = 0
        self.empty = None

    def shot(self):
        self.count += 1
        path = os.path.join(self.workdir, f"frame-pointer-{self.count}.png")
        time.sleep(0.4)  # the last change on the output
        w.screenshot(path)
        return path

    def park_pointer(self):
        # At the screen's bottom right, where no window is, so that it is in every shot alike.
        width, height = d.screen_size()
        pointer("mousemove", width - 1, height - 1)

    def take_empty(self):
        # Weston moves its cursor by how far the X pointer moves from where it was first seen:
        # first seen at the top left, where weston's cursor starts, the two then agree.
        pointer("mousemove", 0, 0)
        time.sleep(0.2)
        self.park_pointer()
        # Weston fades its desktop in as it starts: the empty screen is the one that no longer
        # changes.
        previous = self.shot()
        for _ in range(20):
            now = self.shot()
            if same_pixels(previous, now):
                self.empty = now
                return
            previous = now
        raise Failure("weston's screen did not settle")

    def window_rect(self):
        """The rectangle that differs from the empty screen: the windows shown, frames included."""
        self.park_pointer()
        box = d.run("convert", self.empty, self.shot(), "-compose", "difference", "-composite",
                    "-fuzz", "1%", "-format", "%@", "info:").strip()
        match = re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", box)
        if not match:
            raise Failure(f"no window on the screen ({box!r})")
        width, height, left, top = (int(g) for g in match.groups())
        return d.Rect(left, top, width, height)

    def last(self):
        return os.path.join(self.workdir, f"frame-pointer-{self.count}.png")

    def pixel(self, path, x, y):
        out = d.run("convert", path, "-format", f"%[pixel:p{{{x},{y}}}]", "info:").strip()
        return out


def same_pixels(first, second):
    differing = subprocess.run(["compare", "-metric", "AE", first, second, "null:"],
                               capture_output=True, text=True).stderr.strip()
    return differing == "0"


def main(program, workdir):
    protocol_log = os.path.join(workdir, "frame-pointer-protocol.log")
    screen = Screen(workdir)
    screen.take_empty()
    with open(protocol_log, "w") as log:
        process = subprocess.Popen([program], env=w.environment_for_program(), stderr=log)
    try:
        run_checks(process, protocol_log, screen)
        d.check_ends_with_zero(process, "Exit")
        step("ended with exit code 0")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def requests(protocol_log, pattern):
    with open(protocol_log, encoding="utf-8", errors="replace") as log:
        return [m for m in (re.search(pattern, line) for line in log) if m]


def run_checks(process, protocol_log, screen):
    app = d.wait_for("the program on the accessibility bus",
                     lambda: d.still_running(process) and d.accessible_application(process.pid),
                     timeout=START_TIMEOUT)
    d.Atspi.Accessible.set_cache_mask(app, d.Atspi.Cache.NONE)
    d.wait_for("the fields", lambda: all(d.field(app, n) for n in ("A", "B", "C", "X1", "X2")))
    main_top, _ = d.wait_for("the main window's toplevel", lambda: w.toplevel_titled(protocol_log, MAIN_TITLE))

    where = screen.window_rect()
    check((where.width, where.height) == MAIN_SIZE,
          f"the main window should show {MAIN_SIZE[0]} x {MAIN_SIZE[1]}, frame included; it shows {where}")
    step(f"the main window shows at {where}")
    # A point of the caption between the system menu's button and the title.
    caption_point = (BORDER + BUTTON + 12, BORDER + 3)
    active_caption = screen.pixel(screen.last(), where.left + caption_point[0], where.top + caption_point[1])
    step(f"the active main window's caption is {active_caption}")

    # To the top left, wherever weston put it, so there is room to make it wider.
    target = (100, 120)
    step(f"drags the caption so that the window stands at {target[0]}, {target[1]}")
    move_request = rf"-> xdg_toplevel@{main_top}\.move\("
    drag((where.left + where.width // 2 - 70, where.top + BORDER + CAPTION // 2),
         (target[0] - where.left, target[1] - where.top),
         lambda: requests(protocol_log, move_request))
    moves = requests(protocol_log, move_request)
    check(len(moves) == 1, f"the caption should hand one move to the compositor; it asked {len(moves)}")
    moved = screen.window_rect()
    check((moved.left, moved.top) == target, f"the main window should now be at {target}; it is at {moved}")
    step(f"the compositor moved it to {moved.left}, {moved.top}")

    step("drags the right border by 50")
    resize_request = rf"-> xdg_toplevel@{main_top}\.resize\(wl_seat@\d+, \d+, (\d+)\)"
    drag((moved.left + moved.width - 2, moved.top + moved.height // 2), (50, 0),
         lambda: requests(protocol_log, resize_request))
    sizes = requests(protocol_log, resize_request)
    check([int(m.group(1)) for m in sizes] == [RIGHT_EDGE],
          f"the border should hand one resize by the right edge ({RIGHT_EDGE}) to the compositor; "
          f"it asked {[m.group(0) for m in sizes]}")
    wider = (MAIN_SIZE[0] + 50, MAIN_SIZE[1])
    d.wait_for("the main window 50 wider",
               lambda: w.toplevel_titled(protocol_log, MAIN_TITLE)[1]["size"] == wider, timeout=5)
    step(f"the main window is now {MAIN_SIZE[0] + 50} x {MAIN_SIZE[1]}")
    now = screen.window_rect()

    menu_button = (now.left + BORDER + 2 + BUTTON // 2, now.top + BORDER + 2 + BUTTON // 2)
    check_system_menu_opens(protocol_log, lambda: click(menu_button), "a click on its button")
    check_system_menu_opens(protocol_log, lambda: d.key("alt+space"), "Alt+Space")

    step("Help > How To Use, then Alt+F4 in it")
    d.key("alt+h")
    time.sleep(0.3)
    d.key("h")
    help_window = d.wait_for("the how-to-use window", lambda: d.accessible_named(
        app, HELP_TITLE, (d.Atspi.Role.FRAME, d.Atspi.Role.WINDOW, d.Atspi.Role.DIALOG)))
    d.wait_for("the how-to-use window showing and active", lambda: active(help_window))
    screen.park_pointer()
    inactive_caption = screen.pixel(screen.shot(), now.left + caption_point[0], now.top + caption_point[1])
    check(inactive_caption != active_caption,
          f"the main window's caption should change once it is no longer active; it stays {active_caption}")
    step(f"with the how-to-use window active, the main window's caption is {inactive_caption}")
    d.key("alt+F4")
    d.wait_for("the how-to-use window to close",
               lambda: not help_window.get_state_set().contains(d.Atspi.StateType.SHOWING))
    step("Alt+F4 closed the how-to-use window")

    step("clicks the main window's Minimize")
    main_window = d.accessible_named(app, MAIN_TITLE, (d.Atspi.Role.FRAME, d.Atspi.Role.WINDOW))
    d.wait_for("the main window active again", lambda: active(main_window))
    right = now.left + now.width - BORDER - 2 - BUTTON - 2
    click((right - BUTTON // 2, now.top + BORDER + 2 + BUTTON // 2))
    d.wait_for("the main window's minimize request",
               lambda: w.toplevel_titled(protocol_log, MAIN_TITLE)[1]["minimized"])
    step("the main window asked the compositor to minimize it")

    w.press(w.button(app, "Exit"))


def active(window):
    return window.get_state_set().contains(d.Atspi.StateType.ACTIVE)


def popups(protocol_log):
    """The popups the program has opened, and how many of them it has closed again."""
    opened = requests(protocol_log, r"-> xdg_surface@\d+\.get_popup\(new id xdg_popup@(\d+)")
    closed = requests(protocol_log, r"-> xdg_popup@(\d+)\.destroy\(")
    return len(opened), len(closed)


def check_system_menu_opens(protocol_log, open_it, how):
    """The system menu opens as a popup of the window, and Escape closes it."""
    before = popups(protocol_log)
    open_it()
    d.wait_for(f"the system menu opened by {how}", lambda: popups(protocol_log)[0] == before[0] + 1, timeout=5)
    d.key("Escape")
    d.wait_for("Escape to close the system menu", lambda: popups(protocol_log)[1] == before[1] + 1, timeout=5)
    step(f"{how} opened the system menu as a popup, Escape closed it")


if __name__ == "__main__":
    try:
        main(sys.argv[1], sys.argv[2])
    except (Failure, subprocess.CalledProcessError) as error:
        print(f"frame (Wayland, pointer): FAILED: {error}", file=sys.stderr, flush=True)
        sys.exit(1)
