#!/usr/bin/env python3
"""The Linux program on Wayland, with no X display: Weston's headless
compositor (pixman renderer, so that it has pixels to show). Wherever Qt
chooses Wayland the window comes up, weston-screenshooter's picture shows
it, and a day button pressed through its accessibility action (the headless
compositor has no input devices) puts its text in the result box, which the
picture shows too. Where Qt is told to use X only, the program says so in
one line and ends with exit code 1.

    wayland_test.py build/linux/jadwal
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
from harness import looks  # noqa: E402
from harness.desktop import (Timeout, read_picture, socket_folder,  # noqa
                             spawn, stop, wait_for)
from harness.expectations import Expectations  # noqa: E402
from harness.expected import CAPTION, PLACES, TEXTS  # noqa: E402
from harness.screen_reader import ScreenReader  # noqa: E402

SOCKET = "wayland-jadwal"
expect = Expectations()


class Weston:
    """A headless Weston on its own runtime folder; env names nothing of X.
    --debug lets weston-screenshooter take pictures."""

    def __init__(self, home):
        self.home = home
        self.runtime = socket_folder()
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "LANG": "C.UTF-8",
        }
        self.log = os.path.join(home, "weston.log")
        # Windows appear, move and go at once: a picture never catches one
        # being zoomed or faded.
        config = os.path.join(home, "weston.ini")
        with open(config, "w") as ini:
            ini.write("[shell]\nanimation=none\nclose-animation=none\n"
                      "startup-animation=none\nfocus-animation=none\n")
        self.process = spawn(
            ["weston", "--backend=headless-backend.so", "--use-pixman",
             f"--socket={SOCKET}", "--width=1024", "--height=768",
             "--idle-time=0", "--debug", f"--config={config}",
             f"--log={self.log}"], self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.shots = 0
        wait_for(self._ready, "weston to take a first picture", 30)

    def _ready(self):
        if self.process.poll() is not None:
            with open(self.log, errors="replace") as log:
                raise RuntimeError(f"weston ended: {log.read()[-2000:]}")
        return os.path.exists(os.path.join(self.runtime, SOCKET)) and \
            self.screenshot() is not None

    def screenshot(self):
        """The whole output as an Image, or None if none could be taken."""
        folder = os.path.join(self.home, f"shot{self.shots}")
        self.shots += 1
        os.mkdir(folder)
        result = subprocess.run(
            ["weston-screenshooter"], cwd=folder, capture_output=True,
            env=dict(self.env, WAYLAND_DISPLAY=SOCKET), timeout=30)
        files = os.listdir(folder)
        if result.returncode != 0 or not files:
            return None
        return read_picture(os.path.join(folder, files[0]))

    def close(self):
        stop(self.process)
        subprocess.run(["rm", "-rf", self.runtime], check=False)


def red_pixels(image, box=None):
    box = box or (0, 0, image.width, image.height)
    return [(x, y) for x, y, pixel in image.pixels(box) if looks.is_red(pixel)]


def heading_origin(image):
    """The client area's top-left, from the heading's red letters (the
    reddest line on the screen while the result box is empty: the icon has
    red in it too), or None."""
    red = red_pixels(image)
    if len(red) < 300:
        return None
    rows = {}
    for _, y in red:
        rows[y] = rows.get(y, 0) + 1
    line = max(rows, key=rows.get)
    heading = [(x, y) for x, y in red if abs(y - line) <= 12]
    left, top = min(x for x, _ in heading), min(y for _, y in heading)
    # The heading's text is wider than half its label.
    if max(x for x, _ in heading) - left < PLACES["LBLJADWAL"][2] // 2:
        return None
    return left - PLACES["LBLJADWAL"][0], top - PLACES["LBLJADWAL"][1]


def inside_result_box(origin):
    left, top, width, height = PLACES["txthasil"]
    # A few pixels in from the border; the text's place may vary a little
    # with the heading's first letter.
    return origin[0] + left + 6, origin[1] + top + 4, width - 12, height - 8


def result_text(reader):
    reading = reader.read(CAPTION)
    if reading is None:
        return None
    return next((c.value for c in reading.children if c.name == "Hasil"),
                None)


def run_case(program, weston, workdir, case, settings, day):
    """Starts the program with these settings; day: the button to press, or
    None when the program must refuse."""
    env = dict(weston.env, WAYLAND_DISPLAY=SOCKET, **settings)
    reader = ScreenReader(env)
    log_path = os.path.join(workdir, f"{case[:20]}.log".replace(" ", "_"))
    process = None
    try:
        with open(log_path, "w") as log:
            process = spawn([program], reader.program_env, stdout=log,
                            stderr=log)
        if day is None:
            process.wait(60)
            with open(log_path, errors="replace") as log:
                said = log.read()
            expect(process.returncode == 1 and len(said.splitlines()) == 1
                   and "no display could be opened" in said,
                   f"{case}: exit code {process.returncode}, said {said!r}")
            return

        seen = []

        def up():
            """The window's place once two pictures in a row agree."""
            if process.poll() is not None:
                return True
            shot = weston.screenshot()
            seen.append(shot and heading_origin(shot))
            return seen[-1] if seen[-2:] == [seen[-1]] * 2 else None
        origin = wait_for(up, f"{case}: the window in weston's picture", 30)
        if origin is True:
            with open(log_path, errors="replace") as log:
                expect(False, f"{case}: the program ended with "
                              f"{process.returncode}: {log.read()!r}")
            return
        box = inside_result_box(origin)
        shot = weston.screenshot()
        expect(not red_pixels(shot, box),
               f"{case}: red in the result box before any press")
        name = day.removeprefix("cmd").upper().replace("JUMAT", "JUM'AT")
        wait_for(lambda: reader.press(CAPTION, name),
                 f"{case}: the button {name} to be pressed over AT-SPI", 30)
        wait_for(lambda: result_text(reader) == TEXTS[day],
                 f"{case}: the text of {day} in the result box "
                 f"(last read {result_text(reader)!r})", 10)
        wait_for(lambda: len(red_pixels(weston.screenshot(), box)) > 50,
                 f"{case}: the red result in weston's picture", 10)
    except Timeout as timeout:
        expect(False, str(timeout))
    finally:
        stop(process)
        reader.close()


def main():
    program = os.path.abspath(sys.argv[1])
    home = tempfile.mkdtemp(prefix="jadwal-weston-")
    weston = Weston(home)
    try:
        # (case, what is set beside WAYLAND_DISPLAY, the day to press or
        # None for a refusal)
        cases = [
            ("Wayland alone", {}, "cmdsenin"),
            ("a text console's session type", {"XDG_SESSION_TYPE": "tty"},
             "cmdrabu"),
            ("X first, then Wayland", {"QT_QPA_PLATFORM": "xcb;wayland"},
             "cmdjumat"),
            ("a stale DISPLAY beside it", {"DISPLAY": ":4999"}, "cmdminggu"),
            ("X only", {"QT_QPA_PLATFORM": "xcb"}, None),
        ]
        for case, settings, day in cases:
            run_case(program, weston, home, case, settings, day)
    finally:
        weston.close()
        subprocess.run(["rm", "-rf", home], check=False)
    return expect.verdict()


if __name__ == "__main__":
    sys.exit(main())
