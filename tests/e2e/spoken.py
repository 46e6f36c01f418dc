"""The scenarios with the real screen reader: what Orca, with its default
settings, speaks as a blind user drives the Qt window with the keyboard and
the mouse (harness.orca). Every check compares the whole transcript of a
step, word for word: each result is to be told once and whole, and nothing
else said.
"""

from e2e.reader import READ_IN_ORDER
from harness.app import check
from harness.expected import (CAPTION, QUESTION_PROMPT, QUESTION_TITLE,
                              TAB_CYCLE, TEXTS)

SPOKEN = {control: (name, description)
          for control, name, description, _ in READ_IN_ORDER}
HEADING = SPOKEN["LBLJADWAL"][0]
PROMPT = SPOKEN["Label1"][0]

# Orca echoes each key by its name; what the keys do is the transcript.
KEY_ECHO = {"tab ", "return ", "space ", "escape ", "left alt ",
            "left shift "}


def sentence(text):
    """Orca ends a phrase with a full stop where it ends in a letter or a
    digit."""
    return text + "." if text[-1:].isalnum() else text


def news(control):
    return sentence(f"notification {TEXTS[control]}")


def button(control):
    name, description = SPOKEN[control]
    return [f"{name} push button."] + ([sentence(description)]
                                       if description else [])


APPEARING = [f"{CAPTION} frame.", sentence(f"{HEADING}\n{PROMPT}")]


class Transcript:
    """Steps and what Orca is to say after each; check() compares all that
    was said with all that was to be said."""

    def __init__(self, orca):
        self.orca = orca
        self.steps = []

    def step(self, what, act, expected, may_come_first=()):
        """may_come_first: what Orca may or may not say before `expected`,
        as the toolkit's events and Orca's own come in one order or the
        other."""
        mark = self.orca.mark()
        act()
        self.steps.append((what, mark, expected, list(may_come_first)))
        # The last thing to be said: whatever comes before it has been said.
        self.orca.wait_spoken(
            lambda said: expected[-1] in _heard(said), f"Orca to speak "
            f"{expected[-1]!r} after {what}", since=mark)

    def check(self):
        marks = [mark for _, mark, _, _ in self.steps] + [None]
        spoken = self.orca.spoken()
        for (what, mark, expected, first), end in zip(self.steps, marks[1:]):
            heard = _heard(spoken[mark:end])
            check(heard in (expected, first + expected),
                  f"after {what} Orca said {heard}, not {expected}")


def _heard(said):
    return [s for s in said if s not in KEY_ECHO]


# The steps -----------------------------------------------------------------

def appearing_and_tab_stops(app, target):
    """The heading and the prompt as the window appears, with the focused
    button; then each Tab stop by name, role and description, the result
    box with its whole text, once."""
    orca = target.orca
    orca.wait_spoken(
        lambda said: _heard(said)[-3:] == APPEARING + button("cmdsenin"),
        "Orca to speak the window as it appears")
    spoken = _heard(orca.spoken())
    check(spoken == ["Screen reader on."] + APPEARING + button("cmdsenin"),
          f"as the window appeared Orca said {spoken}")

    transcript = Transcript(orca)
    transcript.step("Return on cmdsenin", lambda: app.key("Return"),
                    [news("cmdsenin")])
    cycle = TAB_CYCLE[1:] + TAB_CYCLE[:1]
    previous = "cmdsenin"
    for control in cycle:
        if control == "txthasil":
            # A Tab into the box selects its text.
            expected = ["Hasil text.",
                        sentence(f"{TEXTS['cmdsenin']} selected")]
        elif previous == "txthasil":
            expected = ["Text unselected."] + button(control)
        else:
            expected = button(control)
        transcript.step(f"Tab to {control}", lambda: app.key("Tab"), expected)
        previous = control
    transcript.check()


def each_result_once(app, target):
    """Each way of pressing a day button is met with its result, told once
    and whole, the focus staying where a sighted user has it: Return and
    Space on the focused button (twice, the second still pressing), a click,
    and Alt with a letter."""
    orca = target.orca
    orca.wait_spoken(lambda said: _heard(said)[-1:] == button("cmdsenin"),
                     "Orca to speak the focused button")
    transcript = Transcript(orca)
    transcript.step("Return on cmdsenin", lambda: app.key("Return"),
                    [news("cmdsenin")])
    transcript.step("Return again", lambda: app.key("Return"),
                    [news("cmdsenin")])
    transcript.step("Tab", lambda: app.key("Tab"), button("cmdselasa"))
    transcript.step("Space on cmdselasa", lambda: app.key("space"),
                    [news("cmdselasa")])
    transcript.step("Space again", lambda: app.key("space"),
                    [news("cmdselasa")])
    # A click moves the focus to the button too. Orca, which follows the
    # pointer's button itself, speaks that focus only when it hears of it
    # before the click.
    transcript.step("a click on cmdkamis", lambda: app.click("cmdkamis"),
                    [news("cmdkamis")], may_come_first=button("cmdkamis"))
    transcript.step("a click on cmdrabu2", lambda: app.click("cmdrabu2"),
                    [news("cmdrabu2")], may_come_first=button("cmdrabu2"))
    # An access letter presses its button; the focus stays.
    transcript.step("Alt+J", lambda: app.key("alt+j"), [news("cmdjumat")])
    transcript.step("Alt+M", lambda: app.key("alt+m"), [news("cmdminggu")])
    transcript.step("Return on cmdrabu2", lambda: app.key("Return"),
                    [news("cmdrabu2")])
    # The last telling fenced off: nothing more of it after this.
    transcript.step("Tab", lambda: app.key("Tab"), button("cmdminggu"))
    transcript.check()


def the_question(app, target):
    """KELUAR's question read as it appears, its buttons by Tab, and the
    window again once it is cancelled."""
    orca = target.orca
    orca.wait_spoken(lambda said: _heard(said)[-1:] == button("cmdsenin"),
                     "Orca to speak the focused button")
    transcript = Transcript(orca)
    # By keys to cmdkeluar: a click would move the focus there as the
    # question comes up, and Orca would speak the one or the other first.
    for control in ["cmdminggu", "cmdrabu2", "cmdsenin2", "cmdkeluar"]:
        transcript.step(f"Shift+Tab to {control}",
                        lambda: app.key("shift+Tab"), button(control))
    transcript.step("Return on cmdkeluar", lambda: app.key("Return"),
                    [f"alert {QUESTION_TITLE}.", QUESTION_PROMPT,
                     "OK push button."])
    box = app.question()
    transcript.step("Tab in the question", lambda: app.key("Tab"),
                    ["Cancel push button."])
    transcript.step("Escape", lambda: app.key("Escape"),
                    APPEARING + button("cmdkeluar"))
    app.wait_closed(box)
    transcript.check()
