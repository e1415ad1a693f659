"""The soak run of the real program: error boxes, solves and retypes by the thousand, driven by
real key presses (XTEST) under Xvfb and openbox, with the program's resident memory sampled as
it goes; then a 16 MB paste into a field, timed, with the memory and the processor time it
leaves behind.

Started by soak.sh inside its own X session (tests/support/desktop/run.sh):
    soak.py PROGRAM OPERATIONS

For each kind of operation it prints the resident memory's growth per operation after the
first tenth of the run (the start fills caches once), as the least-squares slope through the
samples and as the plain difference of the last and first sample.
"""

import os
import subprocess
import sys
import tempfile
import time

import desktop as d
from desktop import Failure

MAIN_TITLE = "Velmora"
SAMPLE_EVERY = 10
PASTE_BYTES = 16 * 1024 * 1024
TICKS = os.sysconf("SC_CLK_TCK")


def log(text):
    print(text, flush=True)


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise Failure(f"no {field} for {pid}")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def xdotool(*args):
    d.run("xdotool", *args)


def keys(*names):
    xdotool("key", "--delay", "0", *names)


def type_text(text):
    xdotool("type", "--delay", "0", "--", text)  # "type" takes every word after it as text


class Program:
    def __init__(self, program):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.process = subprocess.Popen([program], env=env)
        self.pid = self.process.pid
        self.form1 = d.wait_for("the main window", lambda: self.alive() and d.find_window(self.pid, MAIN_TITLE),
                                timeout=60)
        self.wait_active(self.form1)
        time.sleep(0.2)

    def alive(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with exit code {self.process.returncode}")
        return True

    def wait_active(self, window=None, timeout=20):
        if window is None:
            return d.wait_for("a box to be active", lambda: self.alive() and (lambda w: w if w and w != self.form1
                                                                               else None)(d.active_window()),
                              timeout=timeout, interval=0.002)
        return d.wait_for("the main window to be active", lambda: self.alive() and d.active_window() == window,
                          timeout=timeout, interval=0.002)

    def error_box(self):
        # A is focused: replace its text with letters, solve, close the box that opens.
        keys("ctrl+a")
        type_text("abc")
        keys("alt+s")
        self.wait_active()
        xdotool("key", "Return")
        self.wait_active(self.form1)

    def solve(self, index):
        b = str(-3 - index % 50)
        keys("ctrl+a")
        type_text("1")
        keys("Tab")
        type_text(b)
        keys("Tab")
        type_text("2")
        keys("alt+s", "shift+Tab", "shift+Tab")

    def retype(self, index):
        keys("ctrl+a")
        type_text(f"{index % 997}.{index % 89}e{index % 7}")
        keys("Tab")
        type_text(str(index))
        keys("shift+Tab")

    def rss(self):
        return status_kb(self.pid, "VmRSS")

    def end(self):
        xdotool("key", "alt+x")
        code = self.process.wait(timeout=30)
        if code != 0:
            raise Failure(f"the program ended with exit code {code}")


def growth(samples, operations):
    """Least-squares slope and end-to-start difference (KB per operation) after the first tenth."""
    kept = [(n, kb) for n, kb in samples if n >= operations // 10]
    count = len(kept)
    mean_n = sum(n for n, _ in kept) / count
    mean_kb = sum(kb for _, kb in kept) / count
    spread = sum((n - mean_n) ** 2 for n, _ in kept)
    slope = sum((n - mean_n) * (kb - mean_kb) for n, kb in kept) / spread
    difference = (kept[-1][1] - kept[0][1]) / (kept[-1][0] - kept[0][0])
    return slope, difference, kept[0][1], kept[-1][1]


def soak(program, kind, operations):
    app = Program(program)
    step = {"error box": lambda i: app.error_box(), "solve": app.solve, "retype": app.retype}[kind]
    samples = [(0, app.rss())]
    started = time.monotonic()
    for i in range(1, operations + 1):
        step(i)
        if i % SAMPLE_EVERY == 0:
            if kind != "error box":
                app.wait_active(app.form1)
            samples.append((i, app.rss()))
    seconds = time.monotonic() - started
    app.end()
    slope, difference, first, last = growth(samples, operations)
    log(f"  {kind:10} {operations:6} ops in {seconds:6.1f} s: {first / 1024:6.1f} -> {last / 1024:6.1f} MiB after "
        f"the first tenth; growth {slope:+.4f} KB/op (slope), {difference:+.4f} KB/op (difference)")
    return slope


def paste(program):
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as text:
        text.write("x" * PASTE_BYTES)
        text.flush()
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", text.name], stdout=subprocess.DEVNULL)
        owner.wait()  # xclip forks the owner of the selection, which ends with the X server
    app = Program(program)
    before = app.rss()
    started = time.monotonic()
    # Once the paste has been handled, Alt+S opens the box for the pasted letters.
    keys("ctrl+a", "ctrl+v", "alt+s")
    app.wait_active(timeout=120)
    shown = time.monotonic() - started
    xdotool("key", "Return")
    app.wait_active(app.form1)
    time.sleep(2)
    after = app.rss()
    peak = status_kb(app.pid, "VmHWM")
    # The caret blinks in the field that holds the paste: what does that cost?
    cpu_before, wall_before = cpu_seconds(app.pid), time.monotonic()
    time.sleep(5)
    idle = (cpu_seconds(app.pid) - cpu_before) / (time.monotonic() - wall_before) * 100
    app.end()
    log(f"  16 MB paste into A: {shown:.2f} s until the error box for it shows; resident "
        f"{before / 1024:.1f} MiB before, {after / 1024:.1f} MiB after, peak {peak / 1024:.1f} MiB; "
        f"{idle:.1f} % of a core while the field has the focus")


def main(program, operations):
    # The growth is a slope through the samples after the first tenth: it needs two of them.
    if operations < 2 * SAMPLE_EVERY:
        raise Failure(f"{operations} operations give too few samples for a growth: at least {2 * SAMPLE_EVERY}")
    log(f"Soak of {program} under Xvfb and openbox, {operations} operations of each kind:")
    worst = max(soak(program, kind, operations) for kind in ("error box", "solve", "retype"))
    paste(program)
    log(f"  goal: under 0.1 KB per operation: {'met' if worst < 0.1 else 'missed'} (worst {worst:+.4f} KB/op)")


if __name__ == "__main__":
    try:
        main(sys.argv[1], int(sys.argv[2]))
    except Failure as failure:
        log(f"soak: FAILED: {failure}")
        sys.exit(1)
