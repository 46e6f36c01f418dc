#!/usr/bin/env python3
"""Seeded random input through the real X server against one build of jadwal.

    random_input.py --target wine|qt --program PATH --peek PATH --seed N
                    [--steps N] [--template DIR] [--workdir DIR]

Clicks anywhere in the window, Tab, Shift+Tab, Space, Enter, Esc, Alt plus
every letter, typing and pasting into the result box, resizing, maximising,
minimising and restoring; every exit question is answered with Cancel or
Esc. After every step: the program runs; a day button that was surely
pressed left exactly its text in the result box (one that may have been
pressed left its text or nothing new); a question showed only when the exit
button may have been pressed. The program's state is read without sending it
input: by jadwal_peek.exe under the same wineserver, or by
libjadwal_qt_peek.so preloaded into the Qt program. A failure prints the seed
and the command that replays it.
"""

import argparse
import json
import random
import shlex
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

# The harness is in the tests folder; no __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from harness import wine  # noqa: E402
from harness.app import App, Fault  # noqa: E402
from harness.desktop import Timeout, wait_for  # noqa: E402
from harness.expected import (ACCESS, BUTTONS, PLACES, STACK,  # noqa: E402
                              TEXTS)
from harness.targets import QtTarget, WineTarget  # noqa: E402

# A click this close to a control's edge may land on either side of it.
EDGE = 3
SETTLE = 0.1  # seconds between readings that must agree
STABLE = 3  # readings in a row


def contains(rect, x, y, margin=0):
    left, top, width, height = rect
    return (left - margin <= x < left + width + margin
            and top - margin <= y < top + height + margin)


def controls_hit(x, y):
    """The control a click at (x, y) surely hits, or None, and every control
    it may hit."""
    front = next((name for name in STACK if contains(PLACES[name], x, y)),
                 None)
    near = {name for name in STACK if contains(PLACES[name], x, y, EDGE)}
    near_edge = any(contains(PLACES[name], x, y, EDGE)
                    and not contains(PLACES[name], x, y, -EDGE)
                    for name in near)
    return (None if near_edge else front), near | ({front} if front else set())


class Expectation:
    """What a step may do: the buttons it may press, the one it surely
    presses, and text it types into the result box."""

    def __init__(self, presses=(), surely=None, typed=None, any_edit=False):
        self.presses = set(presses) | ({surely} if surely else set())
        self.surely = surely
        self.typed = typed
        self.any_edit = any_edit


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


class Run:
    def __init__(self, app, peek, rng, log):
        self.app = app
        self.peek = peek
        self.rng = rng
        self.log = log
        self.letters = []

    def state(self):
        if not self.app.running():
            raise Fault("the program ended")
        return self.peek.state()

    def settled(self, timeout=10.0):
        """The state once STABLE readings SETTLE apart agree and no button
        is still on its way down: long enough for a loaded machine to have
        delivered the step's input."""
        deadline = time.monotonic() + timeout
        readings = [self.state()]
        while True:
            time.sleep(SETTLE)  # the interval of the poll, not a wait
            readings = readings[-(STABLE - 1):] + [self.state()]
            if (len(readings) == STABLE
                    and all(r == readings[0] for r in readings)
                    and not readings[0].get("settling")):
                return readings[0]
            if time.monotonic() > deadline:
                raise Timeout("the program did not settle")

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

    def key(self, before):
        key = self.rng.choice(["Tab", "shift+Tab", "space", "Return",
                               "Escape"])
        focus = before.get("focus", "")
        self.log.append(f"key {key} (focus {focus or 'none'})")
        self.app.key(key)
        if key in ("space", "Return") and focus in BUTTONS:
            return Expectation(surely=focus)
        if key == "space" and focus == "txthasil":
            return Expectation(any_edit=True)
        return Expectation()

    def alt_letter(self, before):
        # Dealt from a shuffled deck, so that a run comes round every letter
        # before it repeats one.
        if not self.letters:
            self.letters = list("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
            self.rng.shuffle(self.letters)
        letter = self.letters.pop()
        focus = before.get("focus", "")
        self.log.append(f"key alt+{letter.lower()} (focus {focus or 'none'})")
        self.app.key(f"alt+{letter.lower()}")
        buttons = ACCESS.get(letter, [])
        if not buttons and focus == "txthasil":
            # Qt's line edit takes Alt plus a letter that no button claims as
            # typing; Windows' edit ignores it.
            return Expectation(any_edit=True)
        if len(buttons) == 1:
            return Expectation(surely=buttons[0])
        # A shared letter: Windows presses one of them, Qt moves the focus.
        return Expectation(presses=buttons)

    def result_box_shown(self):
        width, height = self.app.client_size()
        left, top, w, h = PLACES["txthasil"]
        return left + w // 2 < width and top + h // 2 < height

    def random_text(self, alphabet, longest):
        length = self.rng.randint(1, longest)
        return "".join(self.rng.choice(alphabet) for _ in range(length))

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

    ACTIONS = [(click_somewhere, 25), (click_control, 15), (key, 15),
               (alt_letter, 20), (type_text, 6), (paste_text, 6), (resize, 6),
               (toggle_maximised, 5), (minimise_and_restore, 4)]

    # Checks ----------------------------------------------------------------

    def answer_question(self):
        how = self.rng.choice(["Escape", "Cancel"])
        self.log.append(f"answer the question with {how}")
        box = self.app.question()
        if how == "Escape":
            self.app.key("Escape")
        else:
            self.app.key("Tab", "space")  # OK has the focus, Cancel is next
        self.app.wait_closed(box)

    def step(self, action, before):
        """One action from the settled state before; the settled state
        after it."""
        expectation = action(self, before)
        if expectation.surely and expectation.surely != "cmdkeluar":
            wanted = TEXTS[expectation.surely]
            try:
                wait_for(lambda: self.state()["result"] == wanted,
                         f"the result box to show {expectation.surely}'s "
                         f"text", 5.0)
            except Timeout:
                raise Fault(f"{expectation.surely} was pressed but the "
                            f"result box holds {self.state()['result']!r}")
        if expectation.surely == "cmdkeluar":
            try:
                wait_for(lambda: self.state()["question"],
                         "the exit question", 5.0)
            except Timeout:
                raise Fault("cmdkeluar was pressed but no question came")
        after = self.settled()
        if after["question"]:
            if "cmdkeluar" not in expectation.presses:
                raise Fault("a question showed without cmdkeluar: "
                            f"{after['boxes']}")
            self.answer_question()
            after = self.settled()
            if after["question"]:
                raise Fault("the question stayed after it was answered")
            if after["result"] != before["result"]:
                raise Fault("answering the question changed the result "
                            f"box to {after['result']!r}")
            return after
        if after["boxes"]:
            raise Fault(f"an unexpected window showed: {after['boxes']}")
        result = after["result"]
        if expectation.surely:
            if result != TEXTS[expectation.surely]:
                raise Fault(f"after {expectation.surely} the result box "
                            f"holds {result!r}")
        elif expectation.typed is not None:
            if expectation.typed not in result:
                raise Fault(f"the result box {result!r} lacks the typed "
                            f"{expectation.typed!r}")
        elif not expectation.any_edit:
            allowed = {before["result"]} | {TEXTS[name] for name in
                                             expectation.presses
                                             if name in TEXTS}
            if result not in allowed:
                raise Fault(f"the result box changed to {result!r}, which "
                            f"no button this step may have pressed shows")
        return after


def replay_command(options):
    arguments = [sys.executable, str(Path(__file__).resolve()), "--target",
                 options.target, "--program", str(options.program), "--peek",
                 str(options.peek), "--seed", str(options.seed), "--steps",
                 str(options.steps)]
    if options.template:
        arguments += ["--template", str(options.template)]
    return shlex.join(arguments)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--target", choices=("wine", "qt"), required=True)
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--peek", type=Path, required=True)
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--steps", type=int, default=80)
    parser.add_argument("--template", type=Path,
                        help="the Wine prefix to copy (made if missing)")
    parser.add_argument("--workdir", type=Path)
    options = parser.parse_args()

    print(f"random input: {options.target}, seed {options.seed}, "
          f"{options.steps} steps", flush=True)
    workdir = options.workdir or Path(tempfile.mkdtemp(prefix="jadwal-random-"))
    workdir.mkdir(parents=True, exist_ok=True)
    rng = random.Random(options.seed)
    log = []
    template = None
    if options.target == "wine":
        template = options.template or workdir / "template"
        wine.make_template(template)
    app, peek = start(options, workdir, template)
    try:
        run = Run(app, peek, rng, log)
        actions, weights = zip(*Run.ACTIONS)
        state = run.settled()
        for _ in range(options.steps):
            action = rng.choices(actions, weights)[0]
            state = run.step(action, state)
    except (Fault, Timeout) as failure:
        print(f"FAIL at step {len(log)}: {failure}")
        print("steps:\n  " + "\n  ".join(log))
        print(f"seed {options.seed}; replay with:\n  {replay_command(options)}")
        app.desktop.save_screenshot(str(workdir / "failure.png"))
        print(f"screenshot: {workdir / 'failure.png'}")
        return 1
    finally:
        peek.close()
        app.close()
    print(f"{options.steps} steps, every invariant held (seed {options.seed})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
