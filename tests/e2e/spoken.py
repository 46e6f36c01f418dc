"""The scenarios with the real screen reader: what Orca, with its default
settings, speaks as a blind user drives the Qt window, or the site in
Chromium, with the keyboard and the mouse (harness.orca). Every check
compares the whole transcript of a step, word for word: each result is to be
told once and whole, and nothing else said.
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
    was said with all that was to be said, but for the echo of the keys."""

    def __init__(self, orca, echo=KEY_ECHO):
        self.orca = orca
        self.echo = echo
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
            lambda said: expected[-1] in _heard(said, self.echo),
            f"Orca to speak {expected[-1]!r} after {what}", since=mark)

    def check(self):
        marks = [mark for _, mark, _, _ in self.steps] + [None]
        spoken = self.orca.spoken()
        for (what, mark, expected, first), end in zip(self.steps, marks[1:]):
            heard = _heard(spoken[mark:end], self.echo)
            check(heard in (expected, first + expected),
                  f"after {what} Orca said {heard}, not {expected}")


def _heard(said, echo=KEY_ECHO):
    return [s for s in said if s not in echo]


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


# In the browser ---------------------------------------------------------------
# The site in Chromium on a screen of its own (harness.web_app.ReadWebApp).
# The page is an application whose window is one toolbar named by its
# labels: Orca speaks the labels with the focused button as the page opens
# and when the focus comes back from the question, the way the desktop
# speaks the window, and stays in its focus mode, where every key goes to
# the page, from then on.

# Chromium's window, by the tab's title as Chromium gives it (it collapses
# the double space); named before the page has given its title when the
# window shows first ("Chromium", "Untitled", the page's address).
BROWSER_FRAME = " ".join(CAPTION.split()) + " - Chromium frame."
WINDOW = f"{HEADING} {PROMPT} tool bar"
FOCUS_MODE = "Focus mode"
# Orca's own words on any page that loads, before or after it speaks the
# focus, as Chromium tells of the load before or after the focus.
LOADING = ["Loading.", "  Please wait."]
# Orca echoes the letter of an Alt+letter too, and the modifiers.
PAGE_KEY_ECHO = KEY_ECHO | {f"{c} " for c in "abcdefghijklmnopqrstuvwxyz"}
# The question: the alert by its title, its text (Orca speaks it without
# the text's last space), the focused button.
QUESTION = [f"alert {QUESTION_TITLE}.", QUESTION_PROMPT.rstrip(),
            "OK push button."]


def page_news(control):
    """A result as Orca speaks the page's live region: the text alone,
    without the spaces it may end in."""
    return TEXTS[control].strip()


def _page_opened(orca):
    """Waits for the page to have been spoken as it opens; checks all that
    was said up to then, Orca's own loading notice taken apart."""
    opening = ["Screen reader on.", BROWSER_FRAME, WINDOW] + \
        button("cmdsenin") + [FOCUS_MODE]
    orca.wait_spoken(
        lambda said: FOCUS_MODE in said and LOADING[-1] in said,
        "Orca to speak the page as it opens", 30)
    heard = _heard(orca.spoken(), PAGE_KEY_ECHO)
    at = next((i for i in range(len(heard))
               if heard[i:i + len(LOADING)] == LOADING), None)
    rest = heard if at is None else heard[:at] + heard[at + len(LOADING):]
    # The window's name is the browser's, whatever it had then.
    rest = [BROWSER_FRAME if said.endswith("Chromium frame.") else said
            for said in rest]
    check(at is not None and rest == opening,
          f"as the page opened Orca said {heard}, not {opening} with "
          f"{LOADING} somewhere")


def page_opening_and_tab_stops(app, target):
    """The heading and the prompt as the page opens, with the focused
    button, once each and nothing read beyond it; Return answers at once;
    then each Tab stop by name, role and description, the result box with
    its text."""
    orca = target.orca
    _page_opened(orca)
    transcript = Transcript(orca, PAGE_KEY_ECHO)
    transcript.step("Return on cmdsenin", lambda: app.key("Return"),
                    [page_news("cmdsenin")])
    cycle = TAB_CYCLE[1:] + TAB_CYCLE[:1]
    for control in cycle:
        if control == "txthasil":
            expected = [sentence(f"Hasil entry {TEXTS['cmdsenin']}")]
        else:
            expected = button(control)
        transcript.step(f"Tab to {control}", lambda: app.key("Tab"), expected)
    transcript.check()


def page_each_result_once(app, target):
    """Each way of pressing a day button is met with its result, told once
    and whole, the same text again too: Return and Space on the focused
    button (twice), a click, a tap, Alt with a letter, and Tab then
    Return."""
    orca = target.orca
    _page_opened(orca)
    transcript = Transcript(orca, PAGE_KEY_ECHO)
    transcript.step("Return on cmdsenin", lambda: app.key("Return"),
                    [page_news("cmdsenin")])
    transcript.step("Return again", lambda: app.key("Return"),
                    [page_news("cmdsenin")])
    transcript.step("Space after Return", lambda: app.key("space"),
                    [page_news("cmdsenin")])
    transcript.step("Tab", lambda: app.key("Tab"), button("cmdselasa"))
    transcript.step("Space on cmdselasa", lambda: app.key("space"),
                    [page_news("cmdselasa")])
    transcript.step("Space again", lambda: app.key("space"),
                    [page_news("cmdselasa")])
    # A click or a tap moves the focus to the button too, which Orca may
    # speak before the result.
    transcript.step("a click on cmdkamis", lambda: app.click("cmdkamis"),
                    [page_news("cmdkamis")], may_come_first=button("cmdkamis"))
    transcript.step("a click on cmdkamis again", lambda: app.click("cmdkamis"),
                    [page_news("cmdkamis")])
    transcript.step("a tap on cmdrabu2", lambda: app.tap("cmdrabu2"),
                    [page_news("cmdrabu2")], may_come_first=button("cmdrabu2"))
    # An access letter presses its button; the focus stays.
    transcript.step("Alt+J", lambda: app.key("alt+j"), [page_news("cmdjumat")])
    transcript.step("Alt+J again", lambda: app.key("alt+j"),
                    [page_news("cmdjumat")])
    transcript.step("Alt+M", lambda: app.key("alt+m"),
                    [page_news("cmdminggu")])
    # Tab, then Return once the button has been named (a key cuts the
    # speech short), for the text Alt+M gave, again.
    transcript.step("Tab", lambda: app.key("Tab"), button("cmdminggu"))
    transcript.step("Return on cmdminggu", lambda: app.key("Return"),
                    [page_news("cmdminggu")])
    # The last telling fenced off: nothing more of it after this.
    transcript.step("Tab", lambda: app.key("Tab"), button("cmdsenin"))
    transcript.check()


def page_question(app, target):
    """KELUAR's question told once as it comes up, Cancel by Tab, and the
    window again once it is cancelled by Esc or by Cancel, with no old
    result."""
    orca = target.orca
    _page_opened(orca)
    transcript = Transcript(orca, PAGE_KEY_ECHO)
    transcript.step("Return on cmdsenin", lambda: app.key("Return"),
                    [page_news("cmdsenin")])
    for control in ["cmdminggu", "cmdrabu2", "cmdsenin2", "cmdkeluar"]:
        transcript.step(f"Shift+Tab to {control}",
                        lambda: app.key("shift+Tab"), button(control))
    back = [WINDOW] + button("cmdkeluar")
    transcript.step("Return on cmdkeluar", lambda: app.key("Return"),
                    QUESTION)
    app.question()
    transcript.step("Tab in the question", lambda: app.key("Tab"),
                    ["Cancel push button."])
    transcript.step("Escape", lambda: app.key("Escape"), back)
    app.wait_closed()
    transcript.step("Return on cmdkeluar again", lambda: app.key("Return"),
                    QUESTION)
    app.question()
    transcript.step("Tab in the question", lambda: app.key("Tab"),
                    ["Cancel push button."])
    transcript.step("Return on Cancel", lambda: app.key("Return"), back)
    app.wait_closed()
    # Fenced off: nothing of the old result after the question.
    transcript.step("Tab", lambda: app.key("Tab"), button("cmdsenin2"))
    transcript.check()
