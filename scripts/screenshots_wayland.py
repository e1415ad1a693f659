"""The Wayland half of scripts/screenshots.sh: the program as a native Wayland client under
weston, driven over the accessibility bus; each window is cut out of weston's screenshots as
what changed on the output when it appeared.

    screenshots_wayland.py E2E_FOLDER PROGRAM OUT_FOLDER
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, sys.argv[1])
import desktop as d  # noqa: E402
import wayland as w  # noqa: E402

program, out = sys.argv[2], sys.argv[3]
work = os.environ["XDG_RUNTIME_DIR"]


def screen(name):
    time.sleep(0.5)  # let the last change reach the output
    path = os.path.join(work, name)
    w.screenshot(path)
    return path


def shoot(before, after, name):
    box = d.run("convert", before, after, "-compose", "difference", "-composite",
                "-fuzz", "1%", "-format", "%@", "info:").strip()
    d.run("convert", after, "-crop", box, "+repage", f"{out}/{name}")
    print(f"screenshots: {out}/{name} ({box})", flush=True)


def texts(app, **expected):
    return all(d.text_of(d.field(app, k)) == v for k, v in expected.items())


empty = screen("empty.png")
process = subprocess.Popen([program], env=w.environment_for_program(), stderr=subprocess.DEVNULL)
try:
    app = d.wait_for("the program on the accessibility bus",
                     lambda: d.accessible_application(process.pid), timeout=60)
    d.Atspi.Accessible.set_cache_mask(app, d.Atspi.Cache.NONE)
    d.wait_for("the fields", lambda: all(d.field(app, n) for n in ("A", "B", "C", "X1", "X2")))
    for name, text in (("A", "1"), ("B", "-3"), ("C", "2")):
        w.set_text(d.field(app, name), text)
    w.press(w.button(app, "Solve"))
    d.wait_for("the roots 2 and 1", lambda: texts(app, X1="2", X2="1"), timeout=10)
    main = screen("main.png")
    shoot(empty, main, "wayland-main.png")

    w.press(w.menu_item(app, "How To Use"))
    d.wait_for("the how-to-use window", lambda: d.accessible_named(
        app, "How to use the Velmora", (d.Atspi.Role.FRAME, d.Atspi.Role.WINDOW)))
    shoot(main, screen("both.png"), "wayland-how-to-use.png")

    w.set_text(d.field(app, "A"), "abc")
    before = screen("abc.png")
    w.press(w.button(app, "Solve"))
    box = d.wait_for("the error box", lambda: d.accessible_named(
        app, "Velmora", (d.Atspi.Role.ALERT, d.Atspi.Role.DIALOG)))
    shoot(before, screen("box.png"), "wayland-error.png")
    w.press(d.own_buttons(box)[0])
    # The windows behind the box take nothing until it has closed.
    d.wait_for("the error box to close", lambda: d.accessible_named(
        app, "Velmora", (d.Atspi.Role.ALERT, d.Atspi.Role.DIALOG)) is None)
    w.press(w.button(app, "Exit"))
    process.wait(timeout=30)
finally:
    if process.poll() is None:
        process.kill()
