"""What the end-to-end test and the screenshot script see of the X desktop and the accessibility bus.

Windows are read with the standard window-manager hints (xprop) and the X server's own geometry
(xwininfo); keys and clicks go through the XTEST extension (xdotool), so the program receives the
same events a keyboard and a mouse would send. Field texts are read over AT-SPI.
"""

import os
import re
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


MAIN_TITLE = "Velmora"
HELP_TITLE = "How to use the Velmora"
START_TIMEOUT = 60.0  # a sanitizer build starts slowly


class Failure(Exception):
    pass


def check(condition, text):
    if not condition:
        raise Failure(text)


def wait_for(what, probe, timeout=20.0, interval=0.02):
    """Polls probe() until it returns something true; returns that, or fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def still_running(process):
    if process.poll() is not None:
        raise Failure(f"the program ended early with exit code {process.returncode}")
    return True


def check_ends_with_zero(process, after):
    try:
        code = process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program did not end after {after}")
    check(code == 0, f"the program ended with exit code {code}, expected 0")


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


# --- keys and the mouse ---------------------------------------------------------------------

def key(*keys):
    run("xdotool", "key", "--delay", "30", *keys)


def type_text(text):
    run("xdotool", "type", "--delay", "30", "--", text)


def click_at(x, y):
    run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


# --- windows --------------------------------------------------------------------------------

def _root_property(name):
    return run("xprop", "-root", name)


def _window_ids(text):
    return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", text.split("#", 1)[-1])]


def client_windows_stacking():
    """Managed top-level windows, bottom to top, as the window manager stacks them."""
    return _window_ids(_root_property("_NET_CLIENT_LIST_STACKING"))


def active_window():
    ids = _window_ids(_root_property("_NET_ACTIVE_WINDOW"))
    return ids[0] if ids and ids[0] else None


def window_property(window, name):
    out = run("xprop", "-id", hex(window), name)
    return out.split("=", 1)[1].strip() if "=" in out else None


def window_title(window):
    value = window_property(window, "_NET_WM_NAME")
    match = re.fullmatch(r'"(.*)"', value or "")
    return match.group(1) if match else None


def window_pid(window):
    value = window_property(window, "_NET_WM_PID")
    return int(value) if value and value.isdigit() else None


def windows_of(pid):
    """The program's managed windows, bottom to top: (id, title)."""
    found = []
    for window in client_windows_stacking():
        try:
            if window_pid(window) == pid:
                found.append((window, window_title(window)))
        except subprocess.CalledProcessError:
            pass  # destroyed while we looked
    return found


def find_window(pid, title, exclude=()):
    for window, name in windows_of(pid):
        if name == title and window not in exclude:
            return window
    return None


def is_viewable(window):
    return "IsViewable" in run("xwininfo", "-id", hex(window))


class Rect:
    def __init__(self, left, top, width, height):
        self.left, self.top, self.width, self.height = left, top, width, height

    @property
    def right(self):
        return self.left + self.width

    @property
    def bottom(self):
        return self.top + self.height

    def contains(self, x, y):
        return self.left <= x < self.right and self.top <= y < self.bottom

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.left}+{self.top}"


def _xwininfo_rect(window):
    info = run("xwininfo", "-id", hex(window))

    def field(label):
        return int(re.search(rf"{label}:\s+(-?\d+)", info).group(1))

    border = field("Border width")
    return Rect(field("Absolute upper-left X") - border, field("Absolute upper-left Y") - border,
                field("Width") + 2 * border, field("Height") + 2 * border)


def client_rect(window):
    """The program's own window (what it draws into, menu bar included), in root coordinates."""
    return _xwininfo_rect(window)


def frame_extents(window):
    value = window_property(window, "_NET_FRAME_EXTENTS")
    if not value:
        return (0, 0, 0, 0)
    left, right, top, bottom = (int(v) for v in value.split(","))
    return left, right, top, bottom


def frame_window(window):
    """The window manager's frame around a client: its ancestor that is a child of the root."""
    current = window
    while True:
        tree = run("xwininfo", "-children", "-id", hex(current))
        root = int(re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1), 16)
        parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1), 16)
        if parent == root:
            return current
        current = parent


def outer_rect(window):
    """The window's outer frame, decorations included, as the user sees it on the screen.

    Measured two ways that must agree: the geometry of the window manager's frame window (the
    client's top-level ancestor, border included), and the client's geometry grown by the
    _NET_FRAME_EXTENTS the window manager publishes.
    """
    frame = _xwininfo_rect(frame_window(window))
    client = client_rect(window)
    left, right, top, bottom = frame_extents(window)
    grown = Rect(client.left - left, client.top - top,
                 client.width + left + right, client.height + top + bottom)
    if (frame.left, frame.top, frame.width, frame.height) != \
            (grown.left, grown.top, grown.width, grown.height):
        raise Failure(f"frame window {frame} and client {client} + _NET_FRAME_EXTENTS "
                      f"{(left, right, top, bottom)} = {grown} disagree")
    return frame


def screen_size():
    info = run("xwininfo", "-root")
    return (int(re.search(r"Width:\s+(\d+)", info).group(1)),
            int(re.search(r"Height:\s+(\d+)", info).group(1)))


# --- the accessibility bus -----------------------------------------------------------------

def accessible_application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def _descendants(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from _descendants(node.get_child_at_index(i), depth + 1)


def accessible_named(app, name, roles):
    for node in _descendants(app):
        try:
            if node.get_name() == name and node.get_role() in roles:
                return node
        except gi.repository.GLib.Error:
            pass  # gone while we looked
    return None


TEXT_ROLES = (Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.PASSWORD_TEXT)


def field(app, name):
    return accessible_named(app, name, TEXT_ROLES)


def descendants_with_role(node, role):
    return [n for n in _descendants(node) if n.get_role() == role]


def _is_caption(window, child):
    # A frame the program draws itself (on Wayland) has a caption: the window's child named as
    # the window, holding the frame's buttons.
    return child is not None and child.get_name() == window.get_name() and \
        child.get_role() not in (Atspi.Role.FRAME, Atspi.Role.DIALOG, Atspi.Role.ALERT)


def _children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def frame_buttons(window):
    """The names of the buttons of the frame the program draws for the window, in order; none
    where the window system draws the frame."""
    return [b.get_name() for child in _children(window) if _is_caption(window, child)
            for b in descendants_with_role(child, Atspi.Role.PUSH_BUTTON)]


def own_buttons(window):
    """The window's push buttons, not counting its frame's."""
    return [b for child in _children(window) if child is not None and not _is_caption(window, child)
            for b in descendants_with_role(child, Atspi.Role.PUSH_BUTTON)]


def has_focus(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSED)


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def all_text_under(node):
    """Names and texts of everything under node, for messages shown in labels."""
    parts = []
    for child in _descendants(node):
        try:
            if child.get_name():
                parts.append(child.get_name())
            text = child.get_text_iface()
            if text is not None:
                parts.append(text_of(child))
        except gi.repository.GLib.Error:
            pass
    return parts


FIELD_NAMES = ("A", "B", "C", "X1", "X2")


def field_texts(app):
    return {name: text_of(field(app, name)) for name in FIELD_NAMES}


def wait_for_texts(app, expected, what):
    """Waits until the named fields read as expected; fails saying what they read."""
    def probe():
        texts = field_texts(app)
        return texts if all(texts[k] == v for k, v in expected.items()) else None
    try:
        return wait_for(what, probe, timeout=10)
    except Failure:
        raise Failure(f"{what}: fields read {field_texts(app)}, expected {expected}")


def check_error_box(app, message):
    """The error box on the accessibility bus shows the message and one button, OK.

    Gives the text that holds the message and the OK button.
    """
    dialog = wait_for("the error box on the accessibility bus", lambda: accessible_named(
        app, MAIN_TITLE, (Atspi.Role.ALERT, Atspi.Role.DIALOG)))
    texts = wait_for("the message in the box",
                     lambda: (lambda t: t if any(message in s for s in t) else None)(
                         all_text_under(dialog)), timeout=5)
    buttons = own_buttons(dialog)
    names = [b.get_name() for b in buttons]
    check(names == ["OK"], f"the error box should have one button, OK; it has {names}")
    return [t for t in texts if message in t][0], buttons[0]


def screen_extents(node):
    r = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return Rect(r.x, r.y, r.width, r.height)


def environment_for_program():
    env = dict(os.environ)
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env["QT_QPA_PLATFORM"] = "xcb"
    return env


def _enabled(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.ENABLED) or states.contains(Atspi.StateType.SENSITIVE)


def _try_press(node):
    """Runs the node's first action if it offers one; a disabled control may offer none."""
    try:
        if Atspi.Action.get_n_actions(node) > 0:
            Atspi.Action.do_action(node, 0)
    except gi.repository.GLib.Error:
        pass


def _try_set_text(node, text):
    try:
        Atspi.EditableText.set_text_contents(node, text)
    except gi.repository.GLib.Error:
        pass


def check_nothing_acts_behind_the_box(process, app):
    """With the error box open, what a screen reader does to the windows behind it does nothing.

    Over the accessibility bus: sets A, B and C to an equation and presses Solve, then gives B a
    second bad value and presses Solve, then presses Exit and File > Exit. Every control behind the
    box must report itself disabled; afterwards the fields read as before, there is still one
    box, and the program runs.
    """
    before = field_texts(app)
    controls = [field(app, name) for name in FIELD_NAMES]
    controls += [accessible_named(app, name, (Atspi.Role.PUSH_BUTTON,)) for name in ("Solve", "Exit")]
    controls.append(accessible_named(app, "Exit", (Atspi.Role.MENU_ITEM,)))
    enabled = [n.get_name() for n in controls if n is None or _enabled(n)]
    check(not enabled, f"behind the error box these report themselves enabled: {enabled}")
    solve, exit_button, exit_item = controls[-3:]
    for name, text in (("A", "1"), ("B", "-3"), ("C", "2")):
        _try_set_text(field(app, name), text)
    _try_press(solve)
    _try_set_text(field(app, "B"), "xyz")
    _try_press(solve)
    _try_press(exit_button)
    _try_press(exit_item)
    time.sleep(0.5)  # a press over the bus clicks a moment later
    still_running(process)
    boxes = [n for n in _descendants(app) if n.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG)]
    check(len(boxes) == 1, f"{len(boxes)} error boxes on the accessibility bus, expected the one")
    after = field_texts(app)
    check(after == before, f"behind the error box the fields changed from {before} to {after}")
