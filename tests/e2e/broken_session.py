"""The real program in a broken or hostile session, under Xvfb and openbox.

Started inside its own X session by tests/support/desktop/run.sh:
    broken_session.py PROGRAM

- Standard descriptors closed at launch (`velmora 0<&- 1>&- 2>&-`): it starts and ends normally.
- Standard error a pipe whose reader is gone, with the toolkit told to write plenty: the first
  warning must not end it (no SIGPIPE).
- Standard error a full pipe nobody reads, the toolkit told to write plenty: the program
  neither waits for it nor misses an end signal, even one sent before its loop runs.
- SIGTERM and SIGHUP while an error box is open: it ends as by Exit, exit code 0; SIGINT
  ends it the same way and then by SIGINT itself, the status a shell sees as 130.
- A signal ignored at launch (nohup's SIGHUP, a background job's SIGINT) stays ignored.
- A dbus-launch planted in the current folder, reachable through an empty or a relative
  PATH entry, is never run.
- Another client destroys the main window (xdotool windowclose): it ends with exit code 0.
- Another client destroys the how-to-use window: Help > How To Use shows it again, where it was.
- A zero character pasted into a field: the error box's text reaches the accessibility bus
  whole, the zero character as the symbol for it.
- The toolkit cannot start (no display, a display that is gone, no Wayland compositor, a
  platform plugin that does not exist, linuxfb without a frame buffer, an 8-bit X screen,
  -display naming a display that is gone): exactly one line on standard error, exit code 1,
  no abort.
- QT_FONT_DPI far beyond the screen: one line on standard error, and the window fits.
- --help and --version with no display at all: standard output, exit code 0.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

import desktop as d
from desktop import Failure

HERE = os.path.dirname(os.path.abspath(__file__))
MAIN_TITLE = "Velmora"
HELP_TITLE = "How to use the Velmora"
START_TIMEOUT = 60.0  # a sanitizer build starts slowly


def step(text):
    print(f"broken session: {text}", flush=True)


def check(condition, text):
    if not condition:
        raise Failure(text)


def program_env(**changes):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def wait_for_main_window(process):
    def alive():
        if process.poll() is not None:
            raise Failure(f"the program ended early with exit code {process.returncode}")
        return True
    window = d.wait_for("the main window", lambda: alive() and d.find_window(process.pid, MAIN_TITLE),
                        timeout=START_TIMEOUT)
    d.wait_for("the main window to be active", lambda: d.active_window() == window)
    time.sleep(0.1)  # keys sent the moment a window maps can be lost
    return window


def ended(process, what, timeout=30):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program did not end after {what}")


def expect_exit(process, what, code=0):
    got = ended(process, what)
    check(got == code, f"after {what} the program ended with exit code {got}, expected {code}")


def closed_standard_descriptors(program, closing):
    # The shell closes the descriptors and then becomes the program, as a launcher that
    # started it without them would. The toolkit is told to write plenty: with descriptor 2
    # closed, the display connection could become it and take those lines.
    process = subprocess.Popen(["bash", "-c", f'exec "$0" {closing}', program],
                               env=program_env(QT_LOGGING_RULES="qt.qpa.*=true"))
    try:
        wait_for_main_window(process)
        d.key("alt+x")
        expect_exit(process, f"Alt+X with {closing}")
    finally:
        stop(process)
    step(f"started and ended normally with {closing}")


def stderr_reader_gone(program):
    read_end, write_end = os.pipe()
    os.close(read_end)
    # The toolkit's platform layer writes its debug lines to standard error from the start.
    process = subprocess.Popen([program], env=program_env(QT_LOGGING_RULES="qt.qpa.*=true"),
                               stderr=write_end)
    os.close(write_end)
    try:
        window = wait_for_main_window(process)
        d.run("xdotool", "mousemove", "--window", str(window), "20", "20")  # more to write
        time.sleep(0.5)
        check(process.poll() is None, f"the program ended with {process.returncode} writing to a pipe "
                                      "nobody reads")
        d.key("alt+x")
        expect_exit(process, "Alt+X with standard error a broken pipe")
    finally:
        stop(process)
    step("a standard error whose reader is gone ended nothing")


def full_pipe():
    """A pipe filled to the brim that nobody reads: (read end, write end)."""
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    try:
        while True:
            os.write(write_end, b"x" * 4096)
    except BlockingIOError:
        pass
    os.set_blocking(write_end, True)
    return read_end, write_end


def catches(pid, signum):
    with open(f"/proc/{pid}/status") as status:
        caught = next(line for line in status if line.startswith("SigCgt:"))
    return int(caught.split()[1], 16) & (1 << (signum - 1)) != 0


def stderr_full(program, signal_early):
    read_end, write_end = full_pipe()
    process = subprocess.Popen([program], env=program_env(QT_LOGGING_RULES="qt.qpa.*=true"), stderr=write_end)
    os.close(write_end)
    try:
        if signal_early:
            # As soon as the program catches it: still starting, or already stuck.
            d.wait_for("the program to catch SIGTERM", lambda: catches(process.pid, signal.SIGTERM), interval=0.001)
            process.send_signal(signal.SIGTERM)
            expect_exit(process, "SIGTERM at once, standard error full", 0)
            step("standard error full, SIGTERM at once: exit code 0")
            return
        wait_for_main_window(process)
        process.send_signal(signal.SIGTERM)
        expect_exit(process, "SIGTERM with standard error full")
    finally:
        stop(process)
        os.close(read_end)
    step("standard error a full pipe nobody reads: the window came, SIGTERM ended it with 0")


# The status a process killed by the signal gives, as subprocess reports it: a shell shows
# 128 plus the signal's number (130 for SIGINT).
END_STATUS = {signal.SIGTERM: 0, signal.SIGHUP: 0, signal.SIGINT: -signal.SIGINT}


def end_signals_by_default():
    # This script may itself run as a background job, which is launched with SIGINT ignored.
    for signum in END_STATUS:
        signal.signal(signum, signal.SIG_DFL)


def signal_with_box_open(program, signum):
    name = signal.Signals(signum).name
    process = subprocess.Popen([program], env=program_env(), preexec_fn=end_signals_by_default)
    try:
        form1 = wait_for_main_window(process)
        d.type_text("abc")
        d.key("alt+s")
        box = d.wait_for("the error box", lambda: d.find_window(process.pid, MAIN_TITLE, {form1}))
        d.wait_for("the error box to be active", lambda: d.active_window() == box)
        process.send_signal(signum)
        expect_exit(process, f"{name} with the error box open", END_STATUS[signum])
        check(d.find_window(process.pid, MAIN_TITLE) is None, f"a window outlived the program after {name}")
    finally:
        stop(process)
    step(f"{name} with the error box open: status {END_STATUS[signum]}")


def ignored_at_launch(program, signum, launcher):
    name = signal.Signals(signum).name
    def ignore():
        end_signals_by_default()
        signal.signal(signum, signal.SIG_IGN)
    process = subprocess.Popen([program], env=program_env(), preexec_fn=ignore)
    try:
        wait_for_main_window(process)
        process.send_signal(signum)
        time.sleep(1.0)
        check(process.poll() is None, f"{name}, ignored at launch as {launcher} does, ended the program "
                                      f"with {process.returncode}")
        d.key("alt+x")
        expect_exit(process, f"Alt+X after an ignored {name}")
    finally:
        stop(process)
    step(f"{name} ignored at launch ({launcher}) stays ignored")


def planted_dbus_launch(program, entry):
    with tempfile.TemporaryDirectory() as folder:
        marker = os.path.join(folder, "ran")
        planted = os.path.join(folder, entry or ".", "dbus-launch")
        os.makedirs(os.path.dirname(planted), exist_ok=True)
        with open(planted, "w") as script:
            script.write(f"#!/bin/sh\ntouch {marker}\nexit 1\n")
        os.chmod(planted, 0o755)
        # No session bus: the accessibility bridge asks the bus library to start one.
        env = program_env(PATH=f"{entry}:{os.environ['PATH']}", DBUS_SESSION_BUS_ADDRESS=None,
                          QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                          LSAN_OPTIONS=f"suppressions={HERE}/no-session-bus-lsan.supp:print_suppressions=0")
        process = subprocess.Popen([program], env=env, cwd=folder)
        try:
            wait_for_main_window(process)
            time.sleep(0.5)
            d.key("alt+x")
            expect_exit(process, "Alt+X")
        finally:
            stop(process)
        check(not os.path.exists(marker), f"the dbus-launch planted in the current folder ran (PATH entry {entry!r})")
    step(f"a dbus-launch behind the PATH entry {entry!r} was not run")


def huge_density(program):
    process = subprocess.Popen([program], env=program_env(QT_FONT_DPI="100000"), stderr=subprocess.PIPE, text=True)
    try:
        form1 = wait_for_main_window(process)
        width, height = d.screen_size()
        frame = d.outer_rect(form1)
        check(frame.width <= width and frame.height <= height,
              f"with QT_FONT_DPI=100000 the main window is {frame.width} x {frame.height} on a {width} x {height} screen")
        d.key("alt+x")
        expect_exit(process, "Alt+X with QT_FONT_DPI=100000")
        lines = process.stderr.read().splitlines()
    finally:
        stop(process)
    check(len(lines) == 1 and "QT_FONT_DPI" in lines[0], f"standard error said {lines!r}, expected one line on QT_FONT_DPI")
    step(f"QT_FONT_DPI=100000: the window fits, {lines[0]!r}")


def eight_bit_screen(program):
    display = free_display()
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "640x480x8", "-nolisten", "tcp", "-noreset"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        number = display[1:]
        d.wait_for("the 8-bit X server", lambda: os.path.exists(f"/tmp/.X11-unix/X{number}"), timeout=20)
        cannot_start(program, "an 8-bit X screen", program_env(DISPLAY=display, XAUTHORITY=None), "8-bit")
    finally:
        server.terminate()
        server.wait()


def information(program, option, says):
    env = program_env(DISPLAY=None, WAYLAND_DISPLAY=None)
    result = subprocess.run([program, option], env=env, capture_output=True, text=True, timeout=60)
    check(result.returncode == 0, f"{option}: exit code {result.returncode}; stderr {result.stderr!r}")
    check(result.stderr == "", f"{option}: wrote to standard error: {result.stderr!r}")
    for text in says:
        check(text in result.stdout, f"{option}: standard output does not say {text!r}: {result.stdout!r}")
    step(f"{option} without a display: exit code 0, {len(result.stdout.splitlines())} lines on standard output")


def main_window_destroyed(program):
    process = subprocess.Popen([program], env=program_env())
    try:
        form1 = wait_for_main_window(process)
        d.run("xdotool", "windowclose", str(form1))
        expect_exit(process, "another client destroyed the main window")
    finally:
        stop(process)
    step("main window destroyed by another client: exit code 0")


def help_window_destroyed(program):
    process = subprocess.Popen([program], env=program_env())
    try:
        form1 = wait_for_main_window(process)
        d.key("alt+h")
        time.sleep(0.1)  # the menu pops up on its own; the letter must reach it
        d.key("h")
        form2 = d.wait_for("the how-to-use window", lambda: d.find_window(process.pid, HELP_TITLE))
        d.wait_for("the how-to-use window to be active", lambda: d.active_window() == form2)
        before = d.outer_rect(form2)
        d.run("xdotool", "windowclose", str(form2))
        d.wait_for("the destroyed window to go", lambda: d.find_window(process.pid, HELP_TITLE) is None)
        d.wait_for("the main window to be active", lambda: d.active_window() == form1)
        d.key("alt+h")
        time.sleep(0.1)
        d.key("h")
        again = d.wait_for("the how-to-use window shown again",
                           lambda: d.find_window(process.pid, HELP_TITLE), timeout=10)
        d.wait_for("it to be viewable", lambda: d.is_viewable(again))
        after = d.outer_rect(again)
        check((after.left, after.top, after.width, after.height) == (before.left, before.top, before.width, before.height),
              f"the how-to-use window came back at {after}, it was at {before}")
        check(process.poll() is None, "the program ended")
        d.wait_for("the how-to-use window to be active", lambda: d.active_window() == again)
        d.key("alt+F4")  # closes it (hides it); the main window takes over
        d.wait_for("the main window to be active", lambda: d.active_window() == form1)
        d.key("alt+x")
        expect_exit(process, "Alt+X")
    finally:
        stop(process)
    step("how-to-use window destroyed by another client: shown again where it was")


def zero_character_reaches_the_screen_reader(program):
    with tempfile.NamedTemporaryFile("wb", suffix=".txt") as text:
        text.write(b"a\x00b")
        text.flush()
        # xclip serves the clipboard from a process of its own, which ends with the X server.
        subprocess.run(["xclip", "-selection", "clipboard", "-i", text.name], check=True)
    env = program_env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], env=env)
    try:
        form1 = wait_for_main_window(process)
        app = d.wait_for("the program on the accessibility bus", lambda: d.accessible_application(process.pid),
                         timeout=START_TIMEOUT)
        d.Atspi.Accessible.set_cache_mask(app, d.Atspi.Cache.NONE)
        d.key("ctrl+v", "alt+s")
        d.wait_for("the error box", lambda: d.find_window(process.pid, MAIN_TITLE, {form1}))
        dialog = d.wait_for("the error box on the accessibility bus", lambda: d.accessible_named(
            app, MAIN_TITLE, (d.Atspi.Role.ALERT, d.Atspi.Role.DIALOG)))
        message = "'a\u2400b' is not a valid floating point value."
        d.wait_for(f"{message!r} in the box", lambda: message in d.all_text_under(dialog), timeout=5)
        cut = [t for t in d.all_text_under(dialog) if t.startswith("'a") and t != message]
        check(not cut, f"the box also says {cut!r}")
        d.key("Return")
        d.wait_for("the main window to be active again", lambda: d.active_window() == form1)
        d.key("alt+x")
        expect_exit(process, "Alt+X")
    finally:
        stop(process)
    step("a zero character reaches the accessibility bus whole, as the symbol for it")


def free_display():
    for number in range(990, 900, -1):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    raise Failure("no free display number")


def cannot_start(program, what, env, mentions, arguments=()):
    result = subprocess.run([program, *arguments], env=env, capture_output=True, text=True, timeout=60)
    lines = result.stderr.splitlines()
    check(result.returncode == 1, f"{what}: exit code {result.returncode}, expected 1; stderr {result.stderr!r}")
    check(len(lines) == 1, f"{what}: {len(lines)} lines on standard error, expected one: {result.stderr!r}")
    check(mentions in lines[0], f"{what}: the line does not name {mentions!r}: {lines[0]!r}")
    check(result.stdout == "", f"{what}: wrote to standard output: {result.stdout!r}")
    step(f"{what}: exit code 1, {lines[0]!r}")


def stop(process):
    if process.poll() is None:
        process.kill()
        process.wait()


def main(program):
    closed_standard_descriptors(program, "2>&-")
    closed_standard_descriptors(program, "0<&- 1>&- 2>&-")
    stderr_reader_gone(program)
    stderr_full(program, signal_early=False)
    stderr_full(program, signal_early=True)
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal_with_box_open(program, signum)
    ignored_at_launch(program, signal.SIGHUP, "nohup")
    ignored_at_launch(program, signal.SIGINT, "a shell's background job")
    planted_dbus_launch(program, "")
    planted_dbus_launch(program, "bin")
    huge_density(program)
    main_window_destroyed(program)
    help_window_destroyed(program)
    zero_character_reaches_the_screen_reader(program)

    cannot_start(program, "no display", program_env(DISPLAY=None, WAYLAND_DISPLAY=None, QT_QPA_PLATFORM=None),
                 "DISPLAY")
    gone = free_display()
    cannot_start(program, "a display that is gone", program_env(DISPLAY=gone, WAYLAND_DISPLAY=None), gone)
    cannot_start(program, "no Wayland compositor",
                 program_env(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="velmora-no-compositor"),
                 "WAYLAND_DISPLAY")
    cannot_start(program, "a platform plugin that does not exist",
                 program_env(QT_QPA_PLATFORM="velmora-no-plugin"), "velmora-no-plugin")
    cannot_start(program, "linuxfb without a frame buffer",
                 program_env(QT_QPA_PLATFORM="linuxfb:fb=/dev/velmora-no-frame-buffer"), "linuxfb")
    cannot_start(program, "-display naming a display that is gone", program_env(), f'"{gone}" (-display)',
                 ["-display", gone])
    eight_bit_screen(program)
    information(program, "--help", ["Usage: velmora", "velmora-solve"])
    # The licence by its name: no file of that name is installed beside the program.
    information(program, "--version", ["Copyright (C) 2026 The Velmora developers",
                                       "This is free software under the MIT licence: you may use, change and pass "
                                       "it on.\nThere is NO WARRANTY"])


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        print(f"broken session: FAILED: {error}", file=sys.stderr, flush=True)
        sys.exit(1)
