#!/usr/bin/env python3
"""A soak of the page in headless Chromium: many presses through the
browser's real input, with cancelled exit questions, in one tab.

    web_soak.py --site DIR [--presses N] [--warmup N] [--question-every N]
                [--leak heap|node|listener] [--workdir DIR]

The day buttons are pressed in turn by clicks and by Space, in batches sent
without waiting for each reply; after each batch the result box must hold
the last pressed text. What the page holds is counted after the warm-up and
at the end, each time after a forced garbage collection: the JS heap in use,
the DOM nodes and the event listeners. Exit code 0: clean; 3: something
grew beyond noise ("grown: ..." names it); 4: a wrong text; 5: the page or
its question misbehaved. --leak makes a script put into the page keep one
thing of that kind at every press, to show that the count catches it.
"""

import argparse
import sys
import tempfile
from pathlib import Path

# The harness is in the tests folder; no __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from harness.app import Fault  # noqa: E402
from harness.desktop import Timeout, wait_for  # noqa: E402
from harness.expected import DAYS, TEXTS, describe  # noqa: E402
from harness.web_app import WebApp, WebTarget  # noqa: E402

CLEAN, GROWN, WRONG_TEXT, MISBEHAVED = 0, 3, 4, 5
BATCH = 50  # presses sent before waiting for their replies
# What may come and go between two counts without being a leak: the heap
# keeps some compiled code and caches, the box's texts a few nodes (seen: 6);
# a leak of one thing a press shows as thousands.
NOISE = {"heap": 512 * 1024, "node": 50, "listener": 0}

# Each keeps one thing at every press, where the page cannot drop it.
LEAKS = {
    "heap": "kept.push(new Array(512).fill(kept.length))",
    "node": "kept.push(document.createElement('span'))",
    "listener": "document.getElementById('txthasil')"
                ".addEventListener('input', () => {})",
}


def counts(page):
    """What the page holds once the garbage is collected."""
    page.send("HeapProfiler.collectGarbage", timeout=60)
    heap = page.send("Runtime.getHeapUsage")["usedSize"]
    dom = page.send("Memory.getDOMCounters")
    return {"heap": heap, "node": dom["nodes"],
            "listener": dom["jsEventListeners"]}


def describe_counts(held):
    return (f"heap={held['heap'] // 1024} KiB nodes={held['node']} "
            f"listeners={held['listener']}")


class Soak:
    def __init__(self, app):
        self.app = app
        self.page = app.page
        self.pressed = 0
        self.turn = 0  # which day is pressed next

    def batch(self, presses):
        """presses day buttons, each once, by clicks or (every other batch)
        by Space on one of them; then the last one's text."""
        by_keys = self.turn % 2 == 1
        sent = []
        if by_keys:
            control = DAYS[self.turn % len(DAYS)]
            self.app.click(control)  # the focus on it, and a press
            for _ in range(presses - 1):
                sent += self.post_key(" ", "Space", 32, " ")
            last = control
        else:
            for number in range(presses):
                last = DAYS[(self.turn + number) % len(DAYS)]
                x, y = self.app.at(last)
                for kind, buttons in (("mousePressed", 1),
                                      ("mouseReleased", 0)):
                    sent.append(self.page.post("Input.dispatchMouseEvent", {
                        "type": kind, "x": x, "y": y, "button": "left",
                        "buttons": buttons, "clickCount": 1}))
        for number in sent:
            self.page.browser.reply(number, "a press", 60)
        self.turn += 1
        self.pressed += presses
        try:
            wait_for(lambda: self.app.value() == TEXTS[last],
                     f"the text of {last}", 30)
        except Timeout:
            raise Fault(f"after {self.pressed} presses the result box holds "
                        f"{describe(self.app.value())}, not the text of "
                        f"{last}", WRONG_TEXT)

    def post_key(self, key, code, vk, text):
        base = {"key": key, "code": code, "windowsVirtualKeyCode": vk,
                "nativeVirtualKeyCode": vk, "modifiers": 0}
        return [self.page.post("Input.dispatchKeyEvent",
                               dict(base, type="keyDown", text=text,
                                    unmodifiedText=text)),
                self.page.post("Input.dispatchKeyEvent",
                               dict(base, type="keyUp"))]

    def question(self):
        before = self.app.value()
        self.app.click("cmdkeluar")
        try:
            self.app.question()
            self.app.key("Escape")
            self.app.wait_closed()
        except Timeout as failure:
            raise Fault(f"after {self.pressed} presses the question: "
                        f"{failure}", MISBEHAVED)
        if self.app.value() != before:
            raise Fault("the cancelled question changed the result box",
                        MISBEHAVED)

    def presses(self, count, question_every):
        target = self.pressed + count
        while self.pressed < target:
            self.batch(min(BATCH, target - self.pressed))
            if self.pressed % question_every < BATCH:
                self.question()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--site", type=Path, required=True)
    parser.add_argument("--presses", type=int, default=100_000)
    parser.add_argument("--warmup", type=int, default=2_000)
    parser.add_argument("--question-every", type=int, default=1_000)
    parser.add_argument("--leak", choices=sorted(LEAKS))
    parser.add_argument("--workdir", type=Path)
    options = parser.parse_args()

    workdir = options.workdir or Path(tempfile.mkdtemp(prefix="jadwal-soak-"))
    workdir.mkdir(parents=True, exist_ok=True)
    app = WebApp(WebTarget({"jadwal": str(options.site)}), str(workdir))
    try:
        app.start()
        app.page.send("HeapProfiler.enable")
        soak = Soak(app)
        if options.leak:
            app.page.evaluate(f"""(() => {{
                const kept = [];
                document.addEventListener('click',
                                          () => {{ {LEAKS[options.leak]}; }});
                document.addEventListener('keyup',
                                          () => {{ {LEAKS[options.leak]}; }});
            }})()""")
        soak.presses(options.warmup, options.question_every)
        before = counts(app.page)
        soak.presses(options.presses - options.warmup, options.question_every)
        after = counts(app.page)
        errors = app.page.console_errors()
        if errors:
            raise Fault(f"the console reports: {errors}", MISBEHAVED)
    except Fault as failure:
        print(failure.args[0])
        app.save_artifacts(str(workdir / "failure"))
        return failure.args[1] if len(failure.args) > 1 else MISBEHAVED
    finally:
        app.close()
    print(f"{soak.pressed} presses; after the warm-up "
          f"{describe_counts(before)}, at the end {describe_counts(after)}")
    grown = [kind for kind in NOISE if after[kind] - before[kind] > NOISE[kind]]
    if grown:
        print("grown: " + " ".join(grown))
        return GROWN
    return CLEAN


if __name__ == "__main__":
    sys.exit(main())
