#!/usr/bin/env python3
"""Seeded random input through the real input path against one build of jadwal.

    random_input.py --target wine|qt --program PATH --peek PATH --seed N
                    [--steps N] [--template DIR] [--workdir DIR]
    random_input.py --target web|firefox --program SITE --seed N [--steps N]
                    [--workdir DIR]

Clicks anywhere in the window, Tab, Shift+Tab, Space, Enter, Esc, Alt plus
every letter, typing and pasting into the result box, resizing, maximising,
minimising and restoring; every exit question is answered with Cancel or
Esc. After every step: the program runs; a day button that was surely
pressed left exactly its text in the result box (one that may have been
pressed left its text or nothing new); a question showed only when the exit
button may have been pressed. The program's state is read without sending it
input: by jadwal_peek.exe under the same wineserver, or by
libjadwal_qt_peek.so preloaded into the Qt program. The page (--target web
for Chromium, firefox for Firefox) takes its own steps through the
browser's input (random/page.py); what is pressed where and the checks
after each step are one model for all of them (random/model.py). A failure
prints the seed and the command that replays it.
"""

import argparse
import json
import random
import shlex
import socket
import subprocess
import sys
import tempfile
from pathlib import Path

# The harness is in the tests folder; no __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from harness import wine  # noqa: E402
from harness.app import App, Fault  # noqa: E402
from harness.browser import Chromium  # noqa: E402
from harness.desktop import Timeout, wait_for  # noqa: E402
from harness.firefox import Firefox  # noqa: E402
from harness.expected import ACCESS, BUTTONS, PLACES  # noqa: E402
from harness.targets import QtTarget, WineTarget  # noqa: E402
from soak.random import page  # noqa: E402
from soak.random.model import (Expectation, Steps,  # noqa: E402
                               controls_hit, letter_expectation)

class Peek:
    def state(self):
        raise NotImplementedError

    def clipboard(self):
        raise NotImplementedError

    def close(self):
        pass


class WinePeek(Peek):
    def __init__(self, peek, env):
        self.process = subprocess.Popen(
            ["wine", peek], env=env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def ask(self, request):
        self.process.stdin.write(request + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise Fault("jadwal_peek.exe stopped answering")
        return json.loads(line)

    def state(self):
        state = self.ask("state")
        if state.get("window"):
            state["focus"] = focused_control(state.get("focus"))
        return state

    def clipboard(self):
        return self.ask("clipboard")["clipboard"]

    def close(self):
        self.process.stdin.close()
        self.process.wait(30)


def focused_control(rect):
    if rect is None:
        return ""
    for name, place in PLACES.items():
        if all(abs(a - b) <= 1 for a, b in zip(place, rect)):
            return name
    return ""


class QtPeek(Peek):
    def __init__(self, sock):
        self.socket = sock
        self.reader = sock.makefile("r")

    def ask(self, request):
        self.socket.sendall(request)
        line = self.reader.readline()
        if not line:
            raise Fault("the program stopped answering the peek")
        return json.loads(line)

    def state(self):
        return self.ask(b"?")

    def clipboard(self):
        return self.ask(b"c")["clipboard"]

    def close(self):
        self.reader.close()
        self.socket.close()


def start(options, workdir, template):
    """The program on its own desktop, and a peek into it."""
    programs = {"jadwal": str(options.program)}
    if options.target == "wine":
        app = App(WineTarget(programs, template), workdir)
        try:
            app.start()
            return app, WinePeek(str(options.peek), app.target.env)
        except BaseException:
            app.close()
            raise
    app = App(QtTarget(programs), workdir)
    ours, theirs = socket.socketpair()
    try:
        app.start(extra_env={"LD_PRELOAD": str(options.peek),
                             "JADWAL_PEEK_FD": str(theirs.fileno())},
                  pass_fds=(theirs.fileno(),))
        return app, QtPeek(ours)
    except BaseException:
        ours.close()
        app.close()
        raise
    finally:
        theirs.close()


class Run(Steps):
    """The desktop program's steps, through the X server."""

    def __init__(self, app, peek, rng, log):
        super().__init__(rng, log)
        self.app = app
        self.peek = peek

    def read(self):
        if not self.app.running():
            raise Fault("the program ended")
        return self.peek.state()

    # Actions ---------------------------------------------------------------

    def click_somewhere(self, before):
        width, height = self.app.client_size()
        x, y = self.rng.randrange(width), self.rng.randrange(height)
        surely, maybe = controls_hit(x, y)
        self.log.append(f"click at {x},{y} ({surely or 'near ' + '/'.join(sorted(maybe))})")
        self.app.desktop.click(self.app.window, x, y)
        if surely in BUTTONS:
            return Expectation(surely=surely)
        return Expectation(presses=maybe & set(BUTTONS))

    def click_control(self, before):
        width, height = self.app.client_size()
        name = self.rng.choice(BUTTONS + ["txthasil", "Label1", "LBLJADWAL"])
        left, top, w, h = PLACES[name]
        if left + w // 2 >= width or top + h // 2 >= height:
            return self.click_somewhere(before)  # cut off by a small window
        self.log.append(f"click {name}")
        self.app.click(name)
        return Expectation(surely=name if name in BUTTONS else None)

    def alt_letter(self, before):
        letter = self.next_letter()
        focus = before.get("focus", "")
        self.log.append(f"key alt+{letter.lower()} (focus {focus or 'none'})")
        self.app.key(f"alt+{letter.lower()}")
        if letter not in ACCESS and focus == "txthasil":
            # Qt's line edit takes Alt plus a letter that no button claims as
            # typing; Windows' edit ignores it.
            return Expectation(any_edit=True)
        # A shared letter: Windows presses one of them, Qt moves the focus.
        return letter_expectation(letter, focus)

    def result_box_shown(self):
        width, height = self.app.client_size()
        left, top, w, h = PLACES["txthasil"]
        return left + w // 2 < width and top + h // 2 < height

    def type_text(self, before):
        if not self.result_box_shown():
            return self.resize(before)
        text = self.random_text("abcdefghijklmnopqrstuvwxyz 0123456789", 12)
        self.log.append(f"type {text!r} into the result box")
        self.app.click("txthasil")
        self.app.type(text)
        return Expectation(typed=text)

    def paste_text(self, before):
        if not self.result_box_shown():
            return self.resize(before)
        text = self.random_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ:->.,'", 40)
        self.log.append(f"paste {text!r} into the result box")
        self.app.desktop.set_clipboard(text)
        # Wine takes the X clipboard over a little later: paste once the
        # program would paste this text.
        wait_for(lambda: self.peek.clipboard() == text,
                 "the program to see the new clipboard")
        self.app.click("txthasil")
        self.app.key("ctrl+v")
        return Expectation(typed=text)

    def resize(self, before):
        width, height = self.rng.randint(200, 900), self.rng.randint(150, 700)
        self.log.append(f"resize to {width}x{height}")
        self.app.desktop.xdotool("windowsize", str(self.app.window),
                                 str(width), str(height))
        try:
            wait_for(lambda: self.app.client_size() == (width, height),
                     "the new size", 3.0)
        except Timeout:
            pass  # the window manager may round or refuse a size
        return Expectation()

    def toggle_maximised(self, before):
        self.log.append("maximise or restore")
        self.app.desktop.run("wmctrl", "-i", "-r", hex(self.app.window), "-b",
                             "toggle,maximized_vert,maximized_horz")
        return Expectation()

    def minimise_and_restore(self, before):
        self.log.append("minimise, then restore")
        desktop = self.app.desktop
        desktop.xdotool("windowminimize", str(self.app.window))
        wait_for(lambda: not desktop.is_viewable(self.app.window),
                 "the window to be minimised")
        desktop.run("wmctrl", "-i", "-a", hex(self.app.window))
        wait_for(lambda: desktop.is_viewable(self.app.window),
                 "the window to come back")
        desktop.wait_active(self.app.window)
        return Expectation()

    ACTIONS = [(click_somewhere, 25), (click_control, 15), (Steps.key, 15),
               (alt_letter, 20), (type_text, 6), (paste_text, 6), (resize, 6),
               (toggle_maximised, 5), (minimise_and_restore, 4)]

    # Checks ----------------------------------------------------------------

    def answer_question(self, before):
        how = self.rng.choice(["Escape", "Cancel"])
        self.log.append(f"answer the question with {how}")
        box = self.app.question()
        if how == "Escape":
            self.app.key("Escape")
        else:
            self.app.key("Tab", "space")  # OK has the focus, Cancel is next
        self.app.wait_closed(box)
        return before["result"]


# The page's targets: the browser each opens it in.
BROWSERS = {"web": Chromium, "firefox": Firefox}


def replay_command(options):
    arguments = [sys.executable, str(Path(__file__).resolve()), "--target",
                 options.target, "--program", str(options.program.resolve())]
    if options.peek:
        arguments += ["--peek", str(options.peek.resolve())]
    arguments += ["--seed", str(options.seed), "--steps", str(options.steps)]
    if options.template:
        arguments += ["--template", str(options.template)]
    return shlex.join(arguments)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--target", choices=("wine", "qt", *BROWSERS),
                        required=True)
    parser.add_argument("--program", type=Path, required=True,
                        help="the program; in a browser, its site folder")
    parser.add_argument("--peek", type=Path,
                        help="what reads the program's state (wine, qt)")
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--steps", type=int, default=80)
    parser.add_argument("--template", type=Path,
                        help="the Wine prefix to copy (made if missing)")
    parser.add_argument("--workdir", type=Path)
    options = parser.parse_args()
    if options.target not in BROWSERS and not options.peek:
        parser.error("--peek is needed for wine and qt")

    print(f"random input: {options.target}, seed {options.seed}, "
          f"{options.steps} steps", flush=True)
    workdir = options.workdir or Path(tempfile.mkdtemp(prefix="jadwal-random-"))
    workdir.mkdir(parents=True, exist_ok=True)
    rng = random.Random(options.seed)
    log = []
    template = None
    peek = None
    if options.target == "wine":
        template = options.template or workdir / "template"
        wine.make_template(template)
    if options.target in BROWSERS:
        app = page.start(options.program, workdir, BROWSERS[options.target])
        run = page.PageSteps(app, rng, log)
    else:
        app, peek = start(options, workdir, template)
        run = Run(app, peek, rng, log)
    try:
        run.run(options.steps)
    except (Fault, Timeout, RuntimeError) as failure:
        print(f"FAIL at step {run.taken}: {failure}")
        print("steps:\n  " + "\n  ".join(log))
        print(f"seed {options.seed}; replay with:\n  {replay_command(options)}")
        if peek is None:
            app.save_artifacts(str(workdir / "failure"))
        else:
            app.desktop.save_screenshot(str(workdir / "failure.png"))
        print(f"screenshot: {workdir / 'failure.png'}")
        return 1
    finally:
        if peek is not None:
            peek.close()
        app.close()
    print(f"{options.steps} steps, every invariant held (seed {options.seed})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
