#!/usr/bin/env python3
"""The Linux program where Qt cannot show its window: with no display, with
a display or compositor that is not there, on either platform Qt tries, and
on a screen of 8-bit colour it says so in one line and ends with exit code
1, where Qt would abort or crash. On screens of 16 and 24 bits it starts.

    display_refusal_test.py build/linux/jadwal
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
from harness.desktop import Desktop, Timeout, spawn, stop, wait_for  # noqa
from harness.expectations import Expectations  # noqa: E402
from harness.expected import CAPTION  # noqa: E402

QT_ABORT_ADVICE = "einstalling the application"
NO_DISPLAY = "no display could be opened"
expect = Expectations()


def display_not_there():
    """A display name no server answers to."""
    for number in range(4000, 5000):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and \
                not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    sys.exit("no free display number")


def without_display(env):
    """The environment with nothing that names a display or a platform."""
    env = {name: value for name, value in env.items() if name not in (
        "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
    env["NO_AT_BRIDGE"] = "1"
    return env


def expect_refusal(program, env, words, case):
    result = subprocess.run([program], env=env, capture_output=True,
                            text=True, timeout=60)
    lines = result.stderr.splitlines()
    expect(result.returncode == 1,
           f"{case}: exit code {result.returncode}, not 1")
    expect(len(lines) == 1, f"{case}: {len(lines)} lines on stderr, not one: "
                            f"{result.stderr!r}")
    for word in words:
        expect(word in result.stderr, f"{case}: stderr does not say "
                                      f"{word!r}: {result.stderr!r}")
    expect(QT_ABORT_ADVICE not in result.stderr,
           f"{case}: Qt's advice is printed")
    expect(result.stdout == "", f"{case}: stdout holds {result.stdout!r}")


def expect_start(program, desktop, case):
    process = spawn([program], without_display(desktop.env) | {
        "DISPLAY": desktop.env["DISPLAY"]}, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE, text=True)
    try:
        def shown():
            if process.poll() is not None:
                return True
            return desktop.window_named(CAPTION, timeout=0)
        wait_for(shown, f"the window on {case}", 30)
        if process.poll() is not None:
            expect(False, f"{case}: the program ended with "
                          f"{process.returncode}: {process.stderr.read()!r}")
    except Timeout as timeout:
        expect(False, f"{case}: {timeout}")
    finally:
        stop(process)


def main():
    program = os.path.abspath(sys.argv[1])
    desktops = {}
    try:
        for depth in (8, 16, 24):
            desktops[depth] = Desktop(window_manager=False, depth=depth)
        base = without_display(desktops[24].env)
        absent = display_not_there()
        eight_bit = desktops[8].env["DISPLAY"]
        # (case, what is set, what the line must say)
        refusals = [
            ("DISPLAY unset", {}, [NO_DISPLAY, "DISPLAY is not set"]),
            ("a display that is not there", {"DISPLAY": absent},
             [NO_DISPLAY, f'DISPLAY is "{absent}"']),
            ("Wayland named, no compositor",
             {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "jadwal-none"},
             [NO_DISPLAY, 'WAYLAND_DISPLAY is "jadwal-none"']),
            ("X, then Wayland, neither there",
             {"QT_QPA_PLATFORM": "xcb;wayland", "DISPLAY": absent,
              "WAYLAND_DISPLAY": "jadwal-none"},
             [NO_DISPLAY, 'QT_QPA_PLATFORM is "xcb;wayland"']),
            ("a Wayland session whose compositor is gone",
             {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "jadwal-none"},
             [NO_DISPLAY]),
            ("an 8-bit screen", {"DISPLAY": eight_bit},
             [f'"{eight_bit}"', "8-bit colour"]),
        ]
        for case, settings, words in refusals:
            expect_refusal(program, base | settings, words, case)
        for depth in (16, 24):
            expect_start(program, desktops[depth], f"a {depth}-bit screen")
    finally:
        for desktop in desktops.values():
            desktop.close()
    return expect.verdict()


if __name__ == "__main__":
    sys.exit(main())
