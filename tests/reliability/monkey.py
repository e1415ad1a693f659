"""The GUI monkey: the real program under Xvfb and openbox, driven by random key presses, typed
texts, clicks and menu choices (XTEST, through xdotool), then ended with Alt+X.

Started inside its own X session and D-Bus session by tests/support/desktop/run.sh:
    monkey.py PROGRAM
Environment: VELMORA_MONKEY_SEED replays a run (the same actions; their timing against the
program may differ); VELMORA_MONKEY_ACTIONS and VELMORA_MONKEY_SECONDS bound it (2500 actions,
40 s by default, whichever comes first); VELMORA_MONKEY_TRACE=1 prints the focused control after
every action (slow); VELMORA_MONKEY_ARTIFACTS names a folder for a screenshot of a failure.

Fails on a crash (a signal or a non-zero exit code), on a program that stops answering the
accessibility bus (a hang), and on one that does not end with exit code 0 after Alt+X.

The monkey never sends what would end the program on purpose (Alt+X, Alt+F4, the letter x, a
click on E&xit, File|Exit), and presses Return or Space only right after a click into a field,
since the focus may have been moved to E&xit by Tab or an arrow key; after a possible solve it
first closes the error box, which would refuse that click. Should the program still be ended by
its own Exit, that is its normal end: the exit code must be 0, and the monkey starts it again
(and says so).
"""

import collections
import os
import random
import subprocess
import sys
import time

import desktop as d
from desktop import Failure

MAIN_TITLE = "Velmora"
HELP_TITLE = "How to use the Velmora"
START_TIMEOUT = 60.0  # a sanitizer or valgrind build starts slowly
BATCH = 20  # actions between two looks for error boxes and a liveness probe
ENDING_GRACE_SECONDS = 10.0  # how long a program that has left the accessibility bus may take to end

# Keys that edit a field or do nothing harmful wherever the focus is.
EDIT_KEYS = (list("0123456789") + list("abcdefghijklmnopqrstuvwyzABCDEFGHIJKLMNOPQRSTUVWYZ") +
             ["minus", "plus", "period", "comma", "e", "E", "BackSpace", "Delete", "Home", "End",
              "shift+Home", "shift+End", "shift+Left", "ctrl+a", "ctrl+c",
              "ctrl+v", "ctrl+z", "ctrl+shift+z", "ctrl+y", "Insert", "Escape", "F1", "F2",
              "alt+a", "alt+b", "alt+c", "Menu", "Prior", "Next"])
# Keys that may move the focus, to E&xit too (arrow keys move it among buttons).
NAVIGATION_KEYS = ["Tab", "shift+Tab", "Up", "Down", "Left", "Right", "ctrl+Left", "ctrl+Right",
                   "ctrl+Tab"]
PRESS_KEYS = ["Return", "KP_Enter", "space"]  # these press a focused button
MODIFIERS = ["Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Super_L", "Meta_L"]

# Typed texts are ASCII: xdotool types a character the keyboard map lacks by re-mapping a spare
# key, and each re-mapping makes the X server rebuild its keyboard map, after which a modifier
# can be lost or left behind (Alt+X arriving as x). Texts of any script are pasted instead, in
# odd_input_test.
TEXTS = ["1", "-3", "2", "0", "1e39", "1e-40", "1.7e38", "abc", "1,5", "1.5e3", "  7  ", "-.",
         ".e5", "1e5000", "0e0004999", "9999999999999999999", "18446744073709551617",
         "1.2e4932", "1e4932", "+", "e5", "1 000", "-0", "1099511627776", "3.14159265358979",
         "0.000123", "1E-2", "999999999999999", "1e15", "1e-4", "#$%&'()*/:;<=>?@[]^_`{|}~", "\\"]


def log(text):
    print(f"monkey: {text}", flush=True)


recent = collections.deque(maxlen=12)  # the last commands sent, shown when the program ends


def xdotool(*args):
    recent.append(" ".join(args))
    subprocess.run(["xdotool", *args], check=True, capture_output=True)


def centre(rect):
    return rect.left + rect.width // 2, rect.top + rect.height // 2


class Program:
    """One run of the program, with where its controls are on the screen."""

    def __init__(self, path):
        self.process = subprocess.Popen([path], env=d.environment_for_program())
        self.pid = self.process.pid
        self.help_moved = False
        try:
            self._find_controls()
        except BaseException:
            self.kill()
            raise

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def alive(self):
        return self.process.poll() is None

    def _check_alive(self):
        if not self.alive():
            raise Failure(f"the program ended during start-up with exit code {self.process.returncode}")
        return True

    def _find_controls(self):
        self.window = d.wait_for("the main window",
                                 lambda: self._check_alive() and d.find_window(self.pid, MAIN_TITLE),
                                 timeout=START_TIMEOUT)
        d.wait_for("the main window to be active", lambda: d.active_window() == self.window)
        self.app = d.wait_for("the program on the accessibility bus",
                              lambda: self._check_alive() and d.accessible_application(self.pid),
                              timeout=START_TIMEOUT)
        d.Atspi.Accessible.set_cache_mask(self.app, d.Atspi.Cache.NONE)

        # The window manager places a new window and the program centres it: wait until it
        # stays where it is before taking the places of its controls.
        def settled():
            first = d.client_rect(self.window)
            time.sleep(0.15)
            second = d.client_rect(self.window)
            return repr(first) == repr(second) and first.left > 0
        try:
            d.wait_for("the main window to settle", settled, timeout=10)
        except Failure:
            raise Failure(f"the main window does not settle: {d.client_rect(self.window)}, "
                          f"state {d.window_property(self.window, '_NET_WM_STATE')}, viewable "
                          f"{d.is_viewable(self.window)}, windows {d.windows_of(self.pid)}")
        names = ("A", "B", "C", "X1", "X2")
        fields = d.wait_for("the fields on the accessibility bus",
                            lambda: [d.field(self.app, n) for n in names]
                            if all(d.field(self.app, n) for n in names) else None)
        self.x1 = fields[3]
        self.fields = [d.screen_extents(f) for f in fields]
        button = (d.Atspi.Role.PUSH_BUTTON,)
        self.solve = d.screen_extents(d.accessible_named(self.app, "Solve", button))
        self.exit = d.screen_extents(d.accessible_named(self.app, "Exit", button))
        menus = (d.Atspi.Role.MENU, d.Atspi.Role.MENU_ITEM)
        help_menu = d.accessible_named(self.app, "Help", menus)
        file_menu = d.accessible_named(self.app, "File", menus)
        self.help_title = d.screen_extents(help_menu) if help_menu else None
        self.file_title = d.screen_extents(file_menu) if file_menu else None
        self.client = d.client_rect(self.window)
        top = max(r.bottom for r in (self.help_title, self.file_title) if r) if (
            self.help_title or self.file_title) else self.client.top + 30
        # Clicks anywhere in the window below the menu bar, but never near E&xit.
        self.click_area = d.Rect(self.client.left, top + 2, self.client.width,
                                 self.client.bottom - top - 2)
        log(f"window {self.client}, fields {self.fields}, Solve {self.solve}, Exit {self.exit}, "
            f"File {self.file_title}, Help {self.help_title}")
        time.sleep(0.1)  # keys sent the moment a window maps can be lost

    def answers(self):
        """A round trip through the program's event loop (also inside an error box's loop)."""
        try:
            d.text_of(self.x1)
            return True
        except Exception as error:  # noqa: BLE001 - judged below
            self.last_error = error
        if "imeout" in str(self.last_error) or "timed out" in str(self.last_error):
            return False  # the call reached the program, which did not answer in time
        # The bus lost track of the program's accessible objects (it re-registers them now
        # and then): look them up again and ask once more.
        try:
            app = d.wait_for("the program on the accessibility bus again",
                             lambda: d.accessible_application(self.pid), timeout=10)
            x1 = d.wait_for("X1 on the accessibility bus again", lambda: d.field(app, "X1"), timeout=10)
            d.text_of(x1)
            self.app, self.x1 = app, x1
            return True
        except Exception as error:  # noqa: BLE001
            self.last_error = error
            return False

    def error_boxes(self):
        return [w for w, title in d.windows_of(self.pid) if title == MAIN_TITLE and w != self.window]

    def near_exit(self, x, y):
        margin = 8
        e = self.exit
        return e.left - margin <= x < e.right + margin and e.top - margin <= y < e.bottom + margin


class Monkey:
    def __init__(self, program_path, rng):
        self.path = program_path
        self.rng = rng
        self.focus_in_field = False
        self.box_possible = False  # a solve was sent since the last look for an error box
        self.counts = {}
        self.keys_typed = 0
        self.times = {}
        self.restarts = 0
        self.boxes_closed = 0
        self.program = Program(program_path)

    def count(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1

    def click(self, x, y):
        xdotool("mousemove", str(x), str(y), "click", "--delay", "1", "1")

    def release_modifiers(self):
        # A modifier left pressed (a key event lost while a window closed) would turn the next
        # keys into others.
        xdotool("keyup", *MODIFIERS)

    def settle(self):
        """Lets the program take what was sent, and closes the error box that it may have opened:
        while a box is open it refuses clicks, so a click would not move the focus."""
        self.release_modifiers()
        self.program.answers()
        self.close_error_boxes(wait_first=False)
        self.box_possible = False
        self.move_help_window_aside()

    def move_help_window_aside(self):
        """The how-to-use window opens over the main window and would take the clicks meant for
        its fields; once open, it is moved to the corner of the screen, where it stays."""
        p = self.program
        if p.help_moved:
            return
        window = d.find_window(p.pid, HELP_TITLE)
        if window and d.is_viewable(window):
            xdotool("windowmove", "--sync", str(window), "0", "0")
            p.help_moved = True

    def click_field(self, gating=True):
        if self.box_possible:
            if not gating:
                self.focus_in_field = False  # the click may be refused: nothing known
            else:
                self.settle()
        index = self.rng.randrange(5)
        x, y = centre(self.program.fields[index])
        self.click(x + self.rng.randrange(-20, 21), y)
        if gating or not self.box_possible:
            self.focus_in_field = True

    def act(self):
        p, rng = self.program, self.rng
        kind = rng.choices(["key", "text", "navigate", "press", "click", "solve", "menu"],
                           weights=[30, 18, 10, 10, 22, 5, 5])[0]
        self.count(kind)
        started = time.monotonic()
        try:
            self._act(kind)
        finally:
            self.times[kind] = self.times.get(kind, 0.0) + time.monotonic() - started

    def focused(self):
        """The control that has the focus, by its accessible name (for VELMORA_MONKEY_TRACE)."""
        for node in d._descendants(self.program.app):
            try:
                if d.has_focus(node):
                    return f"{node.get_role_name()} {node.get_name()!r}"
            except Exception:  # noqa: BLE001
                pass
        return "nothing"

    def _act(self, kind):
        p, rng = self.program, self.rng
        if kind == "key":
            key = rng.choice(EDIT_KEYS)
            if key in ("s", "S") and not self.focus_in_field:
                self.box_possible = True  # S on a button or a panel presses Solve
            xdotool("key", "--delay", "2", key)
        elif kind == "text":
            text = rng.choice(TEXTS) if rng.random() < 0.7 else "".join(
                rng.choice("0123456789.eE+- abc,;'") for _ in range(rng.randrange(1, 30)))
            if " " in text and not self.focus_in_field:
                self.click_field()
            if ("s" in text or "S" in text) and not self.focus_in_field:
                self.box_possible = True
            xdotool("type", "--delay", "2", "--", text)
            self.keys_typed += len(text)
        elif kind == "navigate":
            xdotool("key", "--delay", "2", rng.choice(NAVIGATION_KEYS))
            self.focus_in_field = False
        elif kind == "press":
            if not self.focus_in_field:
                self.click_field()
            xdotool("key", "--delay", "2", rng.choice(PRESS_KEYS))
            self.box_possible = True
        elif kind == "click":
            target = rng.random()
            if target < 0.4:
                self.click_field(gating=False)
            elif target < 0.55:
                x, y = centre(p.solve)
                self.click(x, y)
                self.focus_in_field = False
                self.box_possible = True
            else:
                a = p.click_area
                while True:
                    x, y = a.left + rng.randrange(a.width), a.top + rng.randrange(a.height)
                    if not p.near_exit(x, y):
                        break
                self.click(x, y)
                if any(f.contains(x, y) for f in p.fields):
                    self.focus_in_field = not self.box_possible
                elif p.solve.contains(x, y):
                    self.focus_in_field = False
                    self.box_possible = True
        elif kind == "solve":
            xdotool("key", "--delay", "2", "alt+s")
            self.box_possible = True
        elif kind == "menu":
            choice = rng.randrange(5)
            if choice == 0:
                xdotool("key", "--delay", "30", "alt+h", "h")  # Help | How To Use
            elif choice == 1:
                xdotool("key", "--delay", "30", "alt+h", "Escape")
            elif choice == 2:
                xdotool("key", "--delay", "30", "alt+f", "Escape")
            elif choice == 3 and p.help_title:
                x, y = centre(p.help_title)
                self.click(x, y)  # opens the menu; its first entry is right below the title
                time.sleep(0.05)
                self.click(x, p.help_title.bottom + p.help_title.height // 2 + 2)
            elif p.file_title:
                x, y = centre(p.file_title)
                self.click(x, y)
                time.sleep(0.05)
                xdotool("key", "Escape")

    def close_error_boxes(self, timeout=10.0, wait_first=True):
        deadline = time.monotonic() + timeout
        if wait_first:
            self.program.answers()
        while True:
            boxes = self.program.error_boxes()
            if not boxes:
                return
            if time.monotonic() > deadline:
                raise Failure(f"error boxes {boxes} do not close")
            for box in boxes:
                try:
                    xdotool("windowactivate", "--sync", str(box), "key", "Escape")
                    self.boxes_closed += 1
                except subprocess.CalledProcessError:
                    pass  # closed meanwhile
            time.sleep(0.02)

    def check_program(self):
        p = self.program
        if not p.alive():
            code = p.process.returncode
            if code != 0:
                raise Failure(f"the program ended with exit code {code}")
            self.restarts += 1
            log(f"the program ended itself with exit code 0 (its Exit was pressed); started again "
                f"({self.restarts}); the last commands: {' | '.join(recent)}")
            # The next program's windows get the same X ids as this one's: start it only once
            # the window manager has let go of the old ones.
            d.wait_for("the window manager to release the ended program's windows",
                       lambda: p.window not in d.client_windows_stacking(), timeout=10)
            time.sleep(0.2)
            self.program = Program(self.path)
            self.focus_in_field = False
            self.box_possible = False
            return
        if not p.answers():
            # A program on its way out (its Exit pressed a moment ago) has already left the
            # accessibility bus but may still be running its end, which a sanitizer build's
            # leak check makes slow: only one that does not end is hanging.
            try:
                p.process.wait(timeout=ENDING_GRACE_SECONDS)
            except subprocess.TimeoutExpired:
                raise Failure(f"the program does not answer: its event loop hangs ({p.last_error})")
            self.check_program()

    def end(self):
        p = self.program
        self.close_error_boxes()
        xdotool("windowactivate", "--sync", str(p.window))
        time.sleep(0.1)
        xdotool("key", "--delay", "30", "Escape", "Escape")  # a menu left open takes keys first
        self.close_error_boxes()
        # Alt+X once more if the first did not reach the program as Alt+X: after thousands of
        # re-mapped keys the X keyboard map can take a moment to settle. Three presses that all
        # fail are a fault of the program.
        for attempt in range(1, 4):
            self.release_modifiers()
            time.sleep(0.3)
            xdotool("windowactivate", "--sync", str(p.window))
            xdotool("key", "--clearmodifiers", "alt+x")
            try:
                code = p.process.wait(timeout=10)
                break
            except subprocess.TimeoutExpired:
                log(f"Alt+X {attempt} did not end the program; the last commands: {' | '.join(recent)}")
                self.close_error_boxes()
        else:
            raise Failure("the program did not end after Alt+X, pressed three times")
        if code != 0:
            raise Failure(f"the program ended with exit code {code} after Alt+X")


def main(program):
    seed = int(os.environ.get("VELMORA_MONKEY_SEED") or random.SystemRandom().randrange(1 << 32))
    actions = int(os.environ.get("VELMORA_MONKEY_ACTIONS") or 2500)
    seconds = float(os.environ.get("VELMORA_MONKEY_SECONDS") or 40)
    log(f"seed {seed} (replay with VELMORA_MONKEY_SEED={seed}), up to {actions} actions in {seconds:.0f} s")
    trace = bool(os.environ.get("VELMORA_MONKEY_TRACE"))
    d.Atspi.set_timeout(10000, 60000)
    monkey = Monkey(program, random.Random(seed))
    started = time.monotonic()
    done = 0
    try:
        while done < actions and time.monotonic() - started < seconds:
            for _ in range(min(BATCH, actions - done)):
                try:
                    monkey.act()
                except subprocess.CalledProcessError:
                    pass  # xdotool found no window to act on (a window closing meanwhile)
                if trace and monkey.program.alive():
                    time.sleep(0.05)
                    log(f"{recent[-1]!s:50} -> focus {monkey.focused()}, in field {monkey.focus_in_field}")
                done += 1
            monkey.check_program()
            monkey.settle()
        log(f"{done} actions in {time.monotonic() - started:.1f} s: " +
            ", ".join(f"{k} {v}" for k, v in sorted(monkey.counts.items())) +
            f" ({monkey.keys_typed} characters typed); error boxes closed by the monkey "
            f"{monkey.boxes_closed}, restarts {monkey.restarts}")
        log("seconds spent: " + ", ".join(f"{k} {v:.1f}" for k, v in sorted(monkey.times.items())))
        monkey.end()
        log("ended by Alt+X with exit code 0")
    except Failure as failure:
        log(f"FAILED after {done} actions (seed {seed}): {failure}")
        shots = os.environ.get("VELMORA_MONKEY_ARTIFACTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            shot = os.path.join(shots, f"monkey-{seed}.png")
            subprocess.run(["import", "-window", "root", shot], check=False)
            log(f"the screen at the failure: {shot}")
        monkey.program.kill()
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
