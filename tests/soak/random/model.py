"""What random input may do to jadwal's window, whatever drives it: where a
click lands, what each step may press or type, and the checks after it.

A run (Steps) takes one seeded action at a time from its subclass's table,
waits until the window has settled and checks:

- a day button that was surely pressed left exactly its text in the result
  box; one that may have been pressed left its text or nothing new;
- the exit question showed only when cmdkeluar may have been pressed, and
  answering it left the result box as it was;
- no other box showed.

The subclass says how to act (the desktop's X server, the page's browser)
and how the state is read: a dict with the result box's text ("result"),
whether the question is up ("question"), any other box ("boxes") and the
focused control's name ("focus").
"""

import time

from harness.app import Fault
from harness.desktop import Timeout, wait_for
from harness.expected import ACCESS, BUTTONS, PLACES, STACK, TEXTS

# A click this close to a control's edge may land on either side of it.
EDGE = 3
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def contains(rect, x, y, margin=0):
    left, top, width, height = rect
    return (left - margin <= x < left + width + margin
            and top - margin <= y < top + height + margin)


def controls_hit(x, y, places=PLACES, reach=EDGE):
    """The control a click at (x, y) surely hits, or None, and every control
    it may hit, in the arrangement places. reach: how far from a control a
    press may still land on it (a browser moves a tap to a button nearby)."""
    front = next((name for name in STACK if contains(places[name], x, y)),
                 None)
    near = {name for name in STACK if contains(places[name], x, y, reach)}
    unsure = any(not contains(places[name], x, y, -EDGE) for name in near)
    return (None if unsure else front), near | ({front} if front else set())


class Expectation:
    """What a step may do: the buttons it may press, the one it surely
    presses, text it types into the result box, any edit at all (undo, a
    key the box takes as typing), or the one text the box must then hold."""

    def __init__(self, presses=(), surely=None, typed=None, any_edit=False,
                 result=None):
        self.presses = set(presses) | ({surely} if surely else set())
        self.surely = surely
        self.typed = typed
        self.any_edit = any_edit
        self.result = result


def letter_expectation(letter, focus):
    """Alt with a letter: its button if it is the letter's only one; one of
    them, or none (the focus moves among them), if it is shared."""
    buttons = ACCESS.get(letter, [])
    if len(buttons) == 1:
        return Expectation(surely=buttons[0])
    return Expectation(presses=buttons)


class Steps:
    """One seeded run. Subclasses give ACTIONS, (method, weight) pairs; each
    method takes the settled state before it and returns its Expectation.
    They also give read(), answer_question(before) and app, the driver that
    presses keys (app.key)."""

    ACTIONS = []
    SETTLE = 0.1  # seconds between readings that must agree
    STABLE = 3  # readings in a row

    def __init__(self, rng, log):
        self.rng = rng
        self.log = log
        self.letters = []
        self.taken = 0  # steps begun

    def read(self):
        raise NotImplementedError

    def answer_question(self, before):
        """Answers the question that is up; returns the text the result box
        must hold afterwards."""
        raise NotImplementedError

    def state(self):
        return self.read()

    def settled(self, timeout=10.0):
        """The state once STABLE readings SETTLE apart agree and no button
        is still on its way down: long enough for a loaded machine to have
        delivered the step's input."""
        deadline = time.monotonic() + timeout
        readings = [self.state()]
        while True:
            time.sleep(self.SETTLE)  # the interval of the poll, not a wait
            readings = readings[-(self.STABLE - 1):] + [self.state()]
            if (len(readings) == self.STABLE
                    and all(r == readings[0] for r in readings)
                    and not readings[0].get("settling")):
                return readings[0]
            if time.monotonic() > deadline:
                raise Timeout("the window did not settle")

    def key(self, before):
        key = self.rng.choice(["Tab", "shift+Tab", "space", "Return",
                               "Escape"])
        focus = before.get("focus", "")
        self.log.append(f"key {key} (focus {focus or 'none'})")
        self.app.key(key)
        if key in ("space", "Return") and focus in BUTTONS:
            return Expectation(surely=focus)
        if key == "space" and focus == "txthasil":
            return self.space_in_box()
        return Expectation()

    def space_in_box(self):
        """What Space in the result box is held to: an edit, where the
        driver cannot tell which."""
        return Expectation(any_edit=True)

    def next_letter(self):
        """Dealt from a shuffled deck, so that a run comes round every
        letter before it repeats one."""
        if not self.letters:
            self.letters = list(LETTERS)
            self.rng.shuffle(self.letters)
        return self.letters.pop()

    def random_text(self, alphabet, longest):
        length = self.rng.randint(1, longest)
        return "".join(self.rng.choice(alphabet) for _ in range(length))

    def run(self, steps):
        actions, weights = zip(*self.ACTIONS)
        state = self.settled()
        for self.taken in range(1, steps + 1):
            action = self.rng.choices(actions, weights)[0]
            state = self.step(action, state)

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
            kept = self.answer_question(before)
            after = self.settled()
            if after["question"]:
                raise Fault("the question stayed after it was answered")
            if after["result"] != kept:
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
        elif expectation.result is not None:
            if result != expectation.result:
                raise Fault(f"the result box holds {result!r}, not "
                            f"{expectation.result!r}")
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
