#!/usr/bin/env bash
# Screenshots of the real program for the README, taken under Xvfb and openbox:
#   docs/screenshots/main.png        the main window after solving 1, -3, 2
#   docs/screenshots/how-to-use.png  the how-to-use window
#   docs/screenshots/error.png       the error box for abc in A
# and the same three as a native Wayland client under weston (headless, its output at scale 2,
# so the windows are drawn at twice the density) by scripts/screenshots_wayland.py:
#   docs/screenshots/wayland-main.png, wayland-how-to-use.png, wayland-error.png
#
#   scripts/screenshots.sh [BUILD_DIR]     (default build/default; builds the program if needed)
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build/default}")
out=$root/docs/screenshots

cd "$root"
bash scripts/setup.sh test
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset default -B "$build" -DVELMORA_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target velmora >/dev/null
program=$build/src/app/velmora
mkdir -p "$out"

# shellcheck source=../tests/support/desktop/x_session.sh
source "$root/tests/support/desktop/x_session.sh"
trap x_session_stop EXIT
x_session_start 1280x1024 wm

driver=$x_session_dir/screenshots.py
cat >"$driver" <<'EOF'
import subprocess
import sys
import time

sys.path.insert(0, sys.argv[1])
import desktop as d  # noqa: E402

program, out = sys.argv[2], sys.argv[3]


def shoot(window, name):
    # Let the last change reach the screen, then cut the window with its frame out of the screen.
    time.sleep(0.5)
    r = d.outer_rect(window)
    d.run("import", "-window", "root", "-crop", f"{r.width}x{r.height}+{r.left}+{r.top}",
          "+repage", f"{out}/{name}")
    print(f"screenshots: {out}/{name} ({r.width}x{r.height})", flush=True)


def texts(app, **expected):
    return all(d.text_of(d.field(app, k)) == v for k, v in expected.items())


process = subprocess.Popen([program], env=d.environment_for_program())
try:
    pid = process.pid
    form1 = d.wait_for("the main window", lambda: d.find_window(pid, "Velmora"), timeout=60)
    d.wait_for("the main window active", lambda: d.active_window() == form1)
    app = d.wait_for("the program on the accessibility bus", lambda: d.accessible_application(pid))
    d.Atspi.Accessible.set_cache_mask(app, d.Atspi.Cache.NONE)
    d.wait_for("the fields", lambda: all(d.field(app, n) for n in ("A", "B", "C", "X1", "X2")))
    time.sleep(0.1)

    d.type_text("1"); d.key("Tab"); d.type_text("-3"); d.key("Tab"); d.type_text("2")
    d.key("alt+s")
    d.wait_for("the roots 2 and 1", lambda: texts(app, X1="2", X2="1"), timeout=10)
    shoot(form1, "main.png")

    d.key("alt+h"); time.sleep(0.1); d.key("h")
    form2 = d.wait_for("the how-to-use window", lambda: d.find_window(pid, "How to use the Velmora"))
    d.wait_for("the how-to-use window active", lambda: d.active_window() == form2)
    shoot(form2, "how-to-use.png")
    d.key("alt+F4")
    d.wait_for("the main window active again", lambda: d.active_window() == form1)

    d.key("shift+Tab", "shift+Tab"); d.type_text("abc")
    d.wait_for("abc in A", lambda: texts(app, A="abc"), timeout=10)
    d.key("alt+s")
    box = d.wait_for("the error box", lambda: d.find_window(pid, "Velmora", {form1}))
    d.wait_for("the error box active", lambda: d.active_window() == box)
    shoot(box, "error.png")
    d.key("Return")
    d.wait_for("the error box closed", lambda: d.active_window() == form1)
    d.key("alt+x")
    process.wait(timeout=30)
finally:
    if process.poll() is None:
        process.kill()
EOF
x_session_spawn dbus-run-session -- /usr/bin/python3 "$driver" "$root/tests/support/desktop" "$program" "$out"
wait "$x_session_last_pid"
x_session_stop

# shellcheck source=../tests/support/desktop/wayland_session.sh
source "$root/tests/support/desktop/wayland_session.sh"
wayland_session_start 1280x1024 2
x_session_spawn dbus-run-session -- /usr/bin/python3 "$root/scripts/screenshots_wayland.py" \
  "$root/tests/support/desktop" "$program" "$out"
wait "$x_session_last_pid"
