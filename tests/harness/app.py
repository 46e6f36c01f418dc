"""One run of jadwal on a private desktop, driven as a person would.

    app = App(QtTarget({"jadwal": "build/linux/jadwal"}), workdir)
    try:
        app.start()                  # waits for the main window, active
        app.click("cmdsenin")        # controls by name (expected.PLACES)
        app.expect_result(TEXTS["cmdsenin"], "a click on cmdsenin")
    finally:
        app.close()                  # the program, the target, the desktop

The target (harness.targets) is the build: WineTarget or QtTarget. A check
that fails raises Fault, which names what was seen.
"""

import os
import shutil
import subprocess

from harness import looks
from harness.desktop import Desktop, Timeout, wait_for
from harness.expected import (CAPTION, PLACES, QUESTION_TITLE, TEXTS,
                              describe)


class Fault(AssertionError):
    pass


class QuestionUp(Fault):
    """The exit question came up where the result box was to be read."""


def check(condition, message):
    if not condition:
        raise Fault(message)


class App:
    """The program started on its own desktop, with its main window found."""

    def __init__(self, target, workdir, scale=1, log_name="program.log"):
        """A private desktop made ready for the target; start() starts the
        program on it. workdir keeps the program's output (program.log)
        and, under Wine, the run's prefix."""
        self.target = target
        self.scale = scale
        self.places = PLACES  # where the controls are, for at()
        self.process = None
        self.window = None
        self._readings = 0
        self.log_path = os.path.join(workdir, log_name)
        self.desktop = None
        try:
            self._prepare(workdir)
        except BaseException:
            self.close()
            raise

    def _prepare(self, workdir):
        """What the program is to run on: here, a private desktop made
        ready for the target."""
        self.desktop = Desktop()
        self.target.prepare(self.desktop, workdir, self.scale)

    def start(self, program="jadwal", extra_env=None, pass_fds=()):
        """Starts the program (a name in the target's programs), with more
        environment and descriptors if given, and waits for its main window
        to be active."""
        with open(self.log_path, "wb") as log:
            self.process = self.target.launch(program, log, extra_env,
                                              pass_fds)
        self.window = wait_for(self._main_window, "the main window", 30)
        self.desktop.wait_active(self.window, "the main window")

    def _main_window(self):
        if self.process.poll() is not None:
            with open(self.log_path, errors="replace") as log:
                raise Fault(f"the program ended at its start with exit code "
                            f"{self.process.returncode}: {log.read()[-2000:]}")
        return self.desktop.window_named(CAPTION, timeout=0)

    def save_artifacts(self, stem):
        """What a failed scenario leaves: a screenshot of the display, its
        windows and the program's output, as stem.png, .windows and .log."""
        self.desktop.save_screenshot(stem + ".png")
        with open(stem + ".windows", "w") as out:
            out.write(self.desktop.window_list())
        if os.path.exists(self.log_path):
            shutil.copy(self.log_path, stem + ".log")

    def close(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.target.close()
        if self.desktop is not None:
            self.desktop.close()

    # Acting on the window ------------------------------------------------

    def key(self, *keys):
        self.desktop.key(*keys)

    def type(self, text):
        self.desktop.type(text)

    def at(self, control, dx=0.5, dy=0.5):
        """A point of a control in window pixels, dx and dy its fraction of
        the control's width and height."""
        left, top, width, height = self.places[control]
        return (round((left + width * dx) * self.scale),
                round((top + height * dy) * self.scale))

    def press(self, *keys):
        """Keys that press a button, and a wait until what they did shows:
        another text in the result box or the question up. (Under Wine a
        click that comes too soon after a button was pressed by a key is
        lost.) A press that shows nothing is a fault: the caller makes sure
        that the press it expects changes what the box shows."""
        before = self.result_box_look()
        self.key(*keys)
        try:
            wait_for(lambda: self.question_shown() or
                     self.result_box_look() != before,
                     "the keys to show what they did", 5)
        except Timeout:
            raise Fault(f"{' '.join(keys)} pressed nothing: the result box "
                        f"looks as before and no question came up") from None

    def press_space(self):
        self.press("space")

    def click(self, control):
        self.desktop.click(self.window, *self.at(control))

    def press_and_slide_off(self, control):
        """Mouse down on a control, released outside it: the focus moves
        there, nothing is clicked."""
        x, y = self.at(control)
        d = self.desktop
        d.xdotool("mousemove", "--window", str(self.window), str(x),
                  str(y), "mousedown", "1")
        d.xdotool("mousemove", "--window", str(self.window), "2",
                  str(round(330 * self.scale)), "mouseup", "1")

    def move_pointer_away(self):
        # Over the bare picture, so that no control is drawn hovered.
        self.desktop.xdotool("mousemove", "--window",
                             str(self.window), "2",
                             str(round(330 * self.scale)))

    def read_result(self, expect=None, timeout=5.0):
        """The result box's whole text, read as a user would (read_once).
        Leaves the focus in the result box.

        With expect, reads again until the box holds it (Qt presses a button
        for an access letter a moment later) and returns what it last held.
        """
        if expect is None:
            return self.read_once()
        last = []
        try:
            wait_for(lambda: last.append(self.read_once()) or
                     last[-1] == expect,
                     "the result box to show the expected text", timeout)
        except Timeout:
            pass
        return last[-1]

    def read_once(self):
        """The result box's whole text, read with a user's select-all and
        copy."""
        keysyms = {"#": "numbersign", ".": "period"}

        def attempt(mark):
            """[the copied text], [None] if the question came up, or None
            if nothing came."""
            d = self.desktop
            # Select all: Wine's one-line edit has no Ctrl+A.
            copy = [*d.click_words(self.window, *self.at("txthasil")),
                    *d.keys_words("End", *[keysyms.get(c, c) for c in mark],
                                  "Home", "shift+End", "ctrl+c")]
            try:
                return [d.copied_text(lambda: d.act(*copy), mark, timeout=1,
                                      abandon=self.question_shown)]
            except Timeout:
                return None

        def read():
            # A mark typed at the end, new for each try, tells this copy from
            # any earlier one and gives even an empty box something to copy.
            # Wine loses a click that comes within some milliseconds of an
            # Alt+letter typed in the result box; then the mark goes to the
            # focused button, which ignores it, and the next try follows.
            # Once a try's copy has come, every earlier try has been handled
            # too, and the marks of those that did land are taken off.
            self._readings += 1
            marks = []

            def next_try():
                marks.append(f"#{self._readings}.{len(marks)}#")
                return attempt(marks[-1])

            try:
                text = wait_for(next_try, "a copy of the result box", 10)[0]
            except Timeout:
                raise Fault("copying the result box put nothing on the "
                            "clipboard")
            if text is None:
                raise QuestionUp("the exit question came up instead of the "
                                 "result box being read")
            typed = 0
            for mark in reversed(marks):
                if text.endswith(mark):
                    text = text[: -len(mark)]
                    typed += len(mark)
            self.key("End", *["BackSpace"] * typed)
            return text

        return read()

    def expect_result(self, expected, after, timeout=5.0):
        text = self.read_result(expect=expected, timeout=timeout)
        check(text == expected, f"after {after} the result box holds "
                                f"{describe(text)}, not {describe(expected)}")

    def expect_focus(self, control, after):
        """Tells where the focus is as a user can: Space presses a focused
        button (cmdkeluar asks its question, cancelled here with Esc) and
        types into the focused result box. Leaves the focus in the result
        box, or on cmdkeluar when that was the answer."""
        # Not press(): the box may already show what Space brings; the
        # readback below waits for the right text instead.
        self.key("space")
        if control == "cmdkeluar":
            try:
                box = self.question()
            except Timeout:
                raise Fault(f"after {after} the focus is not on cmdkeluar: "
                            f"Space asked no question (the result box holds "
                            f"{describe(self.read_result())})")
            self.key("Escape")
            self.wait_closed(box)
            return
        try:
            text = self.read_result(expect=TEXTS.get(control))
        except QuestionUp:
            raise Fault(f"after {after} the focus is on cmdkeluar, not on "
                        f"{control}")
        if control == "txthasil":
            check(text not in TEXTS.values() and " " in text,
                  f"after {after} Space did not go into the result box, "
                  f"which holds {describe(text)}")
        else:
            check(text == TEXTS[control],
                  f"after {after} the focus is not on {control}: Space "
                  f"left the result box with {describe(text)}")

    # Boxes ----------------------------------------------------------------

    def question(self, timeout=10.0):
        return self.box(QUESTION_TITLE, timeout)

    def box(self, title, timeout=10.0):
        window = self.desktop.window_named(title, timeout)
        self.desktop.wait_active(window, f"the box {title!r}")
        return window

    def cancel_exit(self):
        """A click on cmdkeluar, and its question cancelled with Esc."""
        self.click("cmdkeluar")
        box = self.question()
        self.key("Escape")
        self.wait_closed(box)

    def other_window(self, timeout=10.0):
        """A visible window besides the main one (a box), once active."""
        def find():
            for window in self.desktop.visible_windows("."):
                if window != self.window and self.desktop.active_window() == \
                        window:
                    return window
            return None
        return wait_for(find, "a box to appear", timeout)

    def wait_closed(self, window):
        wait_for(lambda: not self.desktop.is_viewable(window),
                 "the box to close")
        self.desktop.wait_active(self.window, "the main window again")

    def question_shown(self):
        return bool(self.desktop.visible_windows(f"^{QUESTION_TITLE}$"))

    def close_box_of(self, window):
        """Where openbox draws the close button of a window's frame: the
        right end of its title bar."""
        left, top, width, _ = self.desktop.geometry(window)
        _, right, title, _ = self.desktop.frame_extents(window)
        return left + width + right - round(title * 0.55), top - title // 2

    def click_close_box(self, window):
        self.desktop.click_screen(*self.close_box_of(window))

    def wait_exit(self, timeout=15.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Fault(f"the program was still running {timeout:.0f} s "
                        f"later")

    def running(self):
        return self.process.poll() is None

    # Looks ------------------------------------------------------------------

    def result_box_look(self):
        """Where the result box shows red: its text, without the caret."""
        left, top, width, height = self.places["txthasil"]
        box = tuple(round(v * self.scale) for v in (left, top, width, height))
        return bytes(looks.is_red(pixel)
                     for _, _, pixel in self.screenshot().pixels(box))

    def wait_result_box_changes(self, before, what):
        wait_for(lambda: self.result_box_look() != before,
                 f"the result box to change after {what}")

    def screenshot(self):
        return self.desktop.screenshot(self.window)

    def client_size(self):
        return self.desktop.geometry(self.window)[2:]
