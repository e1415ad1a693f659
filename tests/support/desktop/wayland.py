"""What the Wayland end-to-end test and screenshots see of a weston session.

A Wayland compositor tells a client nothing about other windows, so what the test knows of the
program's windows comes from three places: the accessibility bus (fields, buttons, menu items,
the error box), the program's own Wayland requests (WAYLAND_DEBUG=client, written to a log),
and weston's screenshots.
"""

import os
import re
import subprocess

import desktop as d
from desktop import Atspi, Failure


def environment_for_program():
    env = dict(os.environ)
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env["QT_QPA_PLATFORM"] = "wayland"
    env["WAYLAND_DEBUG"] = "client"
    env.pop("DISPLAY", None)
    if "ASAN_OPTIONS" in env:
        # The sanitize build: memory errors are still caught, leaks are not looked for here.
        # Qt's Wayland plugins leave the display's proxies (libwayland-client) and a buffer of
        # a plugin they unload before the leak check, which then has no module to be matched
        # by. The program's own leaks are looked for in the X11 sessions (memory check).
        env["ASAN_OPTIONS"] += ":detect_leaks=0"
    return env


def press(node):
    """Runs a control's default action (a button's press, a menu item's click)."""
    count = Atspi.Action.get_n_actions(node)
    if count < 1:
        raise Failure(f"{node.get_name()!r} offers no action")
    Atspi.Action.do_action(node, 0)


def set_text(node, text):
    if not Atspi.EditableText.set_text_contents(node, text):
        raise Failure(f"could not set {node.get_name()!r} to {text!r}")


def button(app, name):
    return d.wait_for(f"the button {name}",
                      lambda: d.accessible_named(app, name, (Atspi.Role.PUSH_BUTTON,)))


def menu_item(app, name):
    return d.wait_for(f"the menu item {name}",
                      lambda: d.accessible_named(app, name, (Atspi.Role.MENU_ITEM,)))


def toplevels(protocol_log):
    """The program's xdg toplevels from its own requests:
    {id: {"title": ..., "parent": id, "size": (width, height), "minimized": bool}}, the size being
    the window geometry it last gave its surface (the whole window when it draws its own frame)."""
    found = {}
    surface_of = {}
    sizes = {}
    with open(protocol_log, encoding="utf-8", errors="replace") as log:
        for line in log:
            made = re.search(r"-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)", line)
            if made:
                surface_of[int(made.group(2))] = int(made.group(1))
                continue
            geometry = re.search(r"-> xdg_surface@(\d+)\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)",
                                 line)
            if geometry:
                sizes[int(geometry.group(1))] = (int(geometry.group(2)), int(geometry.group(3)))
                continue
            match = re.search(r"-> xdg_toplevel@(\d+)\.(set_title|set_parent|set_minimized)\((.*)\)", line)
            if not match:
                continue
            top = found.setdefault(int(match.group(1)),
                                   {"title": None, "parent": None, "minimized": False})
            if match.group(2) == "set_title":
                top["title"] = match.group(3).strip('"')
            elif match.group(2) == "set_minimized":
                top["minimized"] = True
            else:
                parent = re.search(r"xdg_toplevel@(\d+)", match.group(3))
                top["parent"] = int(parent.group(1)) if parent else None
    for ident, top in found.items():
        top["size"] = sizes.get(surface_of.get(ident))
    return found


def toplevel_titled(protocol_log, title):
    for ident, top in toplevels(protocol_log).items():
        if top["title"] == title:
            return ident, top
    return None


def screenshot(path):
    """The whole output, taken by weston-screenshooter in the runtime folder."""
    folder = os.environ["XDG_RUNTIME_DIR"]
    for old in os.listdir(folder):
        if old.startswith("wayland-screenshot"):
            os.remove(os.path.join(folder, old))
    subprocess.run(["weston-screenshooter"], cwd=folder, check=True, capture_output=True)
    shots = [f for f in os.listdir(folder) if f.startswith("wayland-screenshot")]
    if len(shots) != 1:
        raise Failure(f"weston-screenshooter left {shots}")
    os.replace(os.path.join(folder, shots[0]), path)
