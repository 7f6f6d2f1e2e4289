#!/usr/bin/env python3
"""Runs a test program on a private X display with a window manager.

    run_under_window_manager.py PROGRAM [ARGS...]

A user's desktop has a window manager that frames every window and places it
by its frame; the headless tests have none. This starts a private Xvfb on a
display number the server picks itself, waits until it is ready, starts
openbox on it and waits until openbox runs its start-up command (it then
manages the screen), runs the program there (QT_QPA_PLATFORM=xcb,
PP_TEST_WINDOW_MANAGER=openbox) and stops both by their process ids.

Exit status: the program's own; 77 (CTest's skip code here) with a message
when Xvfb or openbox is not installed. On CI (CI=true, set by .ci/run), where
scripts/install-deps.sh installs both, a missing one fails instead, and so
does a test that skips itself: a skip there would hide the tests. A
GoogleTest program that ran no test (its filter matched none) fails on any
machine.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
# Bounds only for a broken machine: each wait ends on its event.
READY_BOUND_S = 60


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_xvfb():
    """Xvfb on the first free display; returns (process, display)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x900x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + READY_BOUND_S
    while not number.endswith(b"\n"):
        left = deadline - time.monotonic()
        ready, _, _ = select.select([read_end], [], [], max(left, 0))
        if not ready:
            break
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip().isdigit():
        stop(xvfb)
        raise RuntimeError("Xvfb did not report its display")
    return xvfb, ":" + number.strip().decode()


def start_openbox(env, folder):
    """openbox on env's display; returns once it ran its start-up command."""
    fifo = os.path.join(folder, "openbox-ready")
    os.mkfifo(fifo)
    openbox = subprocess.Popen(
        ["openbox", "--sm-disable", "--startup", "sh -c 'echo ready > \"%s\"'" % fifo],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Opening without blocking, then waiting for the line, so a window
    # manager that fails to start ends the wait too.
    fd = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    try:
        deadline = time.monotonic() + READY_BOUND_S
        got = b""
        while b"ready" not in got:
            if openbox.poll() is not None:
                raise RuntimeError("openbox ended at its start (status %d)" % openbox.returncode)
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("openbox did not start")
            ready, _, _ = select.select([fd], [], [], min(left, 1.0))
            if ready:
                got += os.read(fd, 64)
    except BaseException:
        stop(openbox)
        raise
    finally:
        os.close(fd)
    return openbox


def on_ci():
    return os.environ.get("CI") == "true"


# GoogleTest's last lines, also with --gtest_brief: "[==========] 3 tests from
# 2 test suites ran. (1200 ms total)", "[  SKIPPED ] 1 test, listed below:".
RAN = re.compile(rb"^\[=+\] (\d+) tests? from \d+ test suites? ran\.")
SKIPPED = re.compile(rb"^\[  SKIPPED \] (\d+) tests?\b")


def run_tests(argv, env):
    """Runs a GoogleTest program, passing its output on; its status, or 1
    when it ran no test (or, on CI, skipped one)."""
    ran = skipped = None
    with subprocess.Popen(argv, env=env, stdout=subprocess.PIPE) as program:
        for line in program.stdout:
            sys.stdout.buffer.write(line)
            sys.stdout.buffer.flush()
            m = RAN.match(line)
            if m:
                ran = int(m.group(1))
            m = SKIPPED.match(line)
            if m and skipped is None:
                skipped = int(m.group(1))
        status = program.wait()
    if status != 0:
        return status
    if not ran:
        print("failed: no test ran; the filter matches no test of %s" % os.path.basename(argv[0]))
        return 1
    if skipped and on_ci():
        print("failed: %d tests skipped on CI (CI=true), where they must run" % skipped)
        return 1
    return 0


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    missing = [tool for tool in ("Xvfb", "openbox") if shutil.which(tool) is None]
    if missing:
        if on_ci():
            print("failed: %s not installed on CI (CI=true); scripts/install-deps.sh installs "
                  "them, and a skip would hide the window-manager tests" % " and ".join(missing))
            return 1
        print("skipped: %s not installed; the window-manager tests need Xvfb and openbox "
              "(scripts/install-deps.sh installs them)" % " and ".join(missing))
        return SKIP
    xvfb = openbox = None
    with tempfile.TemporaryDirectory(prefix="pp-wm-") as folder:
        try:
            xvfb, display = start_xvfb()
            env = dict(os.environ)
            env["DISPLAY"] = display
            env.pop("WAYLAND_DISPLAY", None)
            # openbox reads its settings from here: the machine's own defaults.
            env["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
            openbox = start_openbox(env, folder)
            env["QT_QPA_PLATFORM"] = "xcb"
            env["PP_TEST_WINDOW_MANAGER"] = "openbox"
            print("window manager: openbox on display %s" % display, flush=True)
            return run_tests(argv[1:], env)
        finally:
            stop(openbox)
            stop(xvfb)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
