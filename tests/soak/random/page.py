"""The random input's steps on the page, through the browser's real input
(in headless Chromium, DevTools Input events; in Firefox, WebDriver BiDi's
key and pointer actions, a paste through the display's clipboard and
Ctrl+V): clicks and taps anywhere in the page, Tab, Shift+Tab, Space,
Enter, Esc, Alt with every letter, typing, pasting, Ctrl+Z and Ctrl+Y in
the result box, the viewport switched among the wide and the two narrower
arrangements, a reload now and then; every exit question answered with
Cancel (a click, or Tab and Space), Esc, or not at all: left up while a few
more steps reach nothing behind it, then Esc or a reload.

The page's state is read from it (its result box, its box, the focus), never
acted on by script; after every step the console holds no error.
"""

from harness.app import Fault
from harness.browser import Chromium
from harness.desktop import wait_for
from harness.expected import (BUTTONS, CLIENT_SIZE, NARROW_PLACES,
                              NARROWEST_PLACES, PLACES, QUESTION_PROMPT,
                              QUESTION_TITLE)
from harness.web_app import WebApp, WebTarget
from soak.random.model import (EDGE, Expectation, Steps, contains,
                               controls_hit, letter_expectation)

# The arrangements: the viewport and where the controls are in it.
WIDE = (CLIENT_SIZE, PLACES)
ARRANGEMENTS = [WIDE,
                ((360, 740), NARROW_PLACES),  # a phone held upright
                ((320, 568), NARROWEST_PLACES)]  # a small one
# Chromium moves a tap to a button up to about 13 pixels away (its touch
# adjustment): a tap that near may press it.
TAP_REACH = 16

STATE = f"""(() => {{
    if (document.body === null) return null;
    const box = document.getElementById('box');
    const open = !!(box && box.open);
    const title = open ? document.getElementById('box-title').textContent : '';
    const text = open ? document.getElementById('box-text').textContent : '';
    const focused = document.activeElement;
    return {{result: document.getElementById('txthasil').value,
             question: open && title === {QUESTION_TITLE!r} &&
                       text === {QUESTION_PROMPT!r},
             boxes: open ? [title + ': ' + text] : [],
             focus: (focused && focused.id) || '',
             ready: document.documentElement.classList.contains('ready')}};
}})()"""

BOX_BUTTONS = """[...document.querySelectorAll('#box button')].map(b => {
    const r = b.getBoundingClientRect();
    return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];
})"""
BOX_RECT = """(() => { const r = document.getElementById('box')
    .getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()"""


def start(site, workdir, browser=Chromium):
    """The site served and open in a fresh browser (Chromium or Firefox),
    ready."""
    app = WebApp(WebTarget({"jadwal": str(site)}, browser), str(workdir))
    try:
        app.start()
        return app
    except BaseException:
        app.close()
        raise


class PageSteps(Steps):
    SETTLE = 0.05  # a page answers within a frame or two

    def __init__(self, app, rng, log):
        super().__init__(rng, log)
        self.app = app
        self.arrangement = WIDE

    @property
    def page(self):
        return self.app.page

    def read(self):
        state = self.page.evaluate(STATE)
        if state is None:
            raise Fault("the page ended")
        return state

    def step(self, action, before):
        after = super().step(action, before)
        errors = self.page.console_errors()
        if errors:
            raise Fault(f"the console reports: {errors}")
        return after

    # Actions ---------------------------------------------------------------

    def somewhere(self):
        width, height = self.arrangement[0]
        return self.rng.randrange(width), self.rng.randrange(height)

    def pointer_at(self, x, y, how):
        surely, maybe = controls_hit(x, y, self.arrangement[1],
                                     TAP_REACH if how == "tap" else EDGE)
        self.log.append(f"{how} at {x},{y} "
                        f"({surely or 'near ' + '/'.join(sorted(maybe))})")
        (self.page.tap if how == "tap" else self.page.click)(x, y)
        if surely in BUTTONS:
            return Expectation(surely=surely)
        return Expectation(presses=maybe & set(BUTTONS))

    def click_somewhere(self, before):
        return self.pointer_at(*self.somewhere(), "click")

    def tap_somewhere(self, before):
        return self.pointer_at(*self.somewhere(), "tap")

    def click_control(self, before):
        name = self.rng.choice(BUTTONS + ["txthasil", "Label1", "LBLJADWAL"])
        how = self.rng.choice(["click", "tap"])
        self.log.append(f"{how} {name}")
        (self.app.tap if how == "tap" else self.app.click)(name)
        return Expectation(surely=name if name in BUTTONS else None)

    def ask(self, before):
        """cmdkeluar pressed by a click or a tap: its question's paths
        come round more often than a random press reaches them."""
        how = self.rng.choice(["click", "tap"])
        self.log.append(f"{how} cmdkeluar")
        (self.app.tap if how == "tap" else self.app.click)("cmdkeluar")
        return Expectation(surely="cmdkeluar")

    def space_in_box(self):
        return Expectation(typed=" ")

    def alt_letter(self, before):
        letter = self.next_letter()
        focus = before.get("focus", "")
        self.log.append(f"key alt+{letter.lower()} (focus {focus or 'none'})")
        self.app.key(f"alt+{letter.lower()}")
        # A shared letter moves the focus among its buttons, as on Qt.
        return letter_expectation(letter, focus)

    def into_box(self):
        self.app.click("txthasil")

    def type_text(self, before):
        text = self.random_text("abcdefghijklmnopqrstuvwxyz 0123456789", 12)
        self.log.append(f"type {text!r} into the result box")
        self.into_box()
        self.app.type(text)
        return Expectation(typed=text)

    def paste_text(self, before):
        text = self.random_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ:->.,'", 40)
        self.log.append(f"paste {text!r} into the result box")
        self.into_box()
        self.page.insert_text(text)
        return Expectation(typed=text)

    def undo_or_redo(self, before):
        key = self.rng.choice(["ctrl+z", "ctrl+y"])
        self.log.append(f"{key} in the result box")
        self.into_box()
        self.app.key(key)
        return Expectation(any_edit=True)

    def switch_viewport(self, before):
        self.arrangement = self.rng.choice(
            [a for a in ARRANGEMENTS if a is not self.arrangement])
        (width, height), places = self.arrangement
        self.log.append(f"viewport {width}x{height}")
        self.page.set_viewport(width, height)
        self.app.places = places
        wait_for(lambda: self.app.client_size() == (width, height),
                 f"the viewport to be {width} x {height}")
        return Expectation()

    def reload(self, before):
        self.log.append("reload")
        self.reload_page()
        return Expectation(result="")

    def reload_page(self):
        self.page.reload()
        wait_for(lambda: self.read()["ready"], "the reloaded page to be ready")

    ACTIONS = [(click_somewhere, 20), (tap_somewhere, 8), (click_control, 15),
               (ask, 3), (Steps.key, 15), (alt_letter, 20), (type_text, 5),
               (paste_text, 5), (undo_or_redo, 5), (switch_viewport, 5),
               (reload, 2)]

    # The question ------------------------------------------------------------

    def answer_question(self, before):
        how = self.rng.choice(["Escape", "a click on Cancel", "Tab, Space",
                               "not at all"])
        self.log.append(f"answer the question with {how}")
        self.app.question()
        if how == "Escape":
            self.app.key("Escape")
        elif how == "a click on Cancel":
            self.page.click(*self.page.evaluate(BOX_BUTTONS)[1])
        elif how == "Tab, Space":
            self.app.key("Tab", "space")  # OK has the focus, Cancel is next
        else:
            return self.leave_question_up(before)
        self.app.wait_closed()
        return before["result"]

    def leave_question_up(self, before):
        """A few steps while the question is up reach nothing behind it;
        then Esc or a reload ends it."""
        box = self.page.evaluate(BOX_RECT)
        for _ in range(self.rng.randint(1, 3)):
            what = self.rng.choice(["click", "tap", "alt", "Tab", "shift+Tab"])
            if what in ("click", "tap"):
                x, y = self.somewhere()
                if contains(box, x, y, 4):
                    continue  # the box's own buttons would answer it
                self.log.append(f"  {what} at {x},{y} with the question up")
                (self.page.tap if what == "tap" else self.page.click)(x, y)
            elif what == "alt":
                letter = self.next_letter().lower()
                self.log.append(f"  key alt+{letter} with the question up")
                self.app.key(f"alt+{letter}")
            else:
                self.log.append(f"  key {what} with the question up")
                self.app.key(what)
            state = self.settled()
            if not state["question"]:
                raise Fault(f"{what} behind the question answered it")
            if state["result"] != before["result"]:
                raise Fault(f"{what} behind the question changed the result "
                            f"box to {state['result']!r}")
        if self.rng.random() < 0.5:
            self.log.append("  then Esc")
            self.app.key("Escape")
            self.app.wait_closed()
            return before["result"]
        self.log.append("  then reload")
        self.reload_page()
        return ""
