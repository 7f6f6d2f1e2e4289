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
when Xvfb or openbox is not installed.
"""

import os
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


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    missing = [tool for tool in ("Xvfb", "openbox") if shutil.which(tool) is None]
    if missing:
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
            return subprocess.call(argv[1:], env=env)
        finally:
            stop(openbox)
            stop(xvfb)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
