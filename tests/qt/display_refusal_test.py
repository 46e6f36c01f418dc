#!/usr/bin/env python3
"""The Linux program where it cannot show its window: with no display, with
a display that is not there, and on a screen of 8-bit colour it says so in
one line and ends with exit code 1, where Qt would abort or crash. On a
true-colour screen it starts.

    display_refusal_test.py build/linux/jadwal
"""

import os
import subprocess
import sys
import time

QT_ABORT_ADVICE = "reinstalling the application"
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAILED: {what}", flush=True)


def start_xvfb(depth):
    """Xvfb on a free display, which it names itself."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
         "-screen", "0", f"640x480x{depth}"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


def display_not_there():
    """A display name no server answers to."""
    for number in range(4000, 5000):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and \
                not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    sys.exit("no free display number")


def program_env(display):
    env = dict(os.environ, NO_AT_BRIDGE="1")
    # Qt's choice of platform is the program's own here.
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                 "XDG_SESSION_TYPE"):
        env.pop(name, None)
    if display is not None:
        env["DISPLAY"] = display
    return env


def expect_refusal(program, display, words, case):
    result = subprocess.run([program], env=program_env(display),
                            capture_output=True, text=True, timeout=60)
    lines = result.stderr.splitlines()
    expect(result.returncode == 1,
           f"{case}: exit code {result.returncode}, not 1")
    expect(len(lines) == 1, f"{case}: {len(lines)} lines on stderr, not one: "
                            f"{result.stderr!r}")
    said = result.stderr
    for word in words:
        expect(word in said, f"{case}: stderr does not say {word!r}: "
                             f"{said!r}")
    expect(QT_ABORT_ADVICE not in said, f"{case}: Qt's advice is printed")
    expect(result.stdout == "", f"{case}: stdout holds {result.stdout!r}")


def window_shown(display, process):
    """Waits for the program's window on the display, while it runs."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and process.poll() is None:
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "Trinsevo"],
            env=dict(os.environ, DISPLAY=display), capture_output=True,
            text=True)
        if found.stdout.strip():
            return True
        time.sleep(0.05)
    return False


def main():
    program = os.path.abspath(sys.argv[1])
    expect_refusal(program, None, ["no display could be opened",
                                   "DISPLAY is not set"], "DISPLAY unset")
    absent = display_not_there()
    expect_refusal(program, absent, ["no display could be opened",
                                     f'"{absent}"'],
                   "a display that is not there")

    servers = []
    try:
        server, eight_bit = start_xvfb(8)
        servers.append(server)
        expect_refusal(program, eight_bit, [f'"{eight_bit}"', "8-bit colour"],
                       "an 8-bit screen")

        server, true_colour = start_xvfb(24)
        servers.append(server)
        process = subprocess.Popen([program], env=program_env(true_colour),
                                   stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        try:
            expect(window_shown(true_colour, process),
                   f"on a 24-bit screen the window did not show (exit code "
                   f"{process.poll()})")
        finally:
            process.kill()
            process.wait()
    finally:
        for server in servers:
            server.kill()
            server.wait()
    print("failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
