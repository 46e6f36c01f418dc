#!/usr/bin/env python3
"""Thirty copies of the Linux program started at once on an X display that
no other client holds (Xvfb that resets when its last client leaves, and no
window manager): thirty windows come up, and each answers a press of its
own day button in its own result box.

    copies_test.py build/linux/jadwal
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
from harness import looks  # noqa: E402
from harness.desktop import Desktop, Timeout, spawn, stop, wait_for  # noqa
from harness.expected import CAPTION, CLIENT_SIZE, DAYS, PLACES, centre  # noqa

COPIES = 30
COLUMNS = 6
# Room for every window side by side, so that each can be clicked.
SCREEN = (COLUMNS * CLIENT_SIZE[0], -(-COPIES // COLUMNS) * CLIENT_SIZE[1])


def server_clients(desktop):
    """The X server's open sockets: its listening ones and one per client.
    Read from /proc, which is no client of the server itself."""
    folder = f"/proc/{desktop.xvfb.pid}/fd"
    count = 0
    for fd in os.listdir(folder):
        try:
            count += os.readlink(os.path.join(folder, fd)).startswith(
                "socket:")
        except OSError:
            pass
    return count


def red_in_result_box(desktop, window):
    left, top, width, height = PLACES["txthasil"]
    shot = desktop.screenshot(window)
    return sum(looks.is_red(pixel) for _, _, pixel in shot.pixels(
        (left + 4, top + 4, width - 8, height - 8)))


def main():
    program = os.path.abspath(sys.argv[1])
    desktop = Desktop(screen=SCREEN, window_manager=False, reset=True)
    logs = os.path.join(desktop.home, "logs")
    os.mkdir(logs)
    copies = []
    try:
        listening = server_clients(desktop)
        env = dict(desktop.env, NO_AT_BRIDGE="1")
        for number in range(COPIES):
            with open(os.path.join(logs, f"{number}.log"), "w") as log:
                copies.append(spawn([program], env, stdout=log, stderr=log))

        def ended():
            for number, copy in enumerate(copies):
                if copy.poll() is not None:
                    with open(os.path.join(logs, f"{number}.log")) as log:
                        sys.exit(f"copy {number} ended with "
                                 f"{copy.returncode}: {log.read()!r}")

        # Until every copy holds its connection, any client of the test's
        # own would be the last to leave, and reset the server under them.
        wait_for(lambda: ended() or
                 server_clients(desktop) >= listening + COPIES,
                 f"{COPIES} copies to connect to the display", 120)
        windows = wait_for(
            lambda: ended() or (
                found := desktop.visible_windows(f"^{CAPTION}$"),
                len(found) == COPIES and found)[1],
            f"{COPIES} windows", 120)
        for place, window in enumerate(windows):
            desktop.xdotool("windowmove", "--sync", str(window),
                            str(place % COLUMNS * CLIENT_SIZE[0]),
                            str(place // COLUMNS * CLIENT_SIZE[1]))
        for place, window in enumerate(windows):
            day = DAYS[place % len(DAYS)]
            if red_in_result_box(desktop, window):
                sys.exit(f"window {place} shows a result before its press")
            desktop.click(window, *centre(day))
            wait_for(lambda: red_in_result_box(desktop, window) > 50,
                     f"window {place} to answer its press of {day}", 30)
        ended()
    except Timeout as timeout:
        print(f"FAILED: {timeout}")
        return 1
    finally:
        for copy in copies:
            stop(copy)
        desktop.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
