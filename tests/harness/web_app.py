"""jadwal's site in a fresh Chromium tab (or Firefox's, on a display of its
own), driven as a person would: the browser build's App, with the same
methods, so that the scenarios written for the desktop builds run against
it where they fit.

    app = WebApp(WebTarget({"jadwal": "build/web/site"}), workdir)
    try:
        app.start()              # the site served, opened, its handlers on
        app.click("cmdsenin")    # at the control's place (expected.PLACES)
        app.expect_result(TEXTS["cmdsenin"], "a click on cmdsenin")
    finally:
        app.close()

Input is real (DevTools Input events; in Firefox, WebDriver BiDi actions),
at the places the desktop windows have (CSS pixels are the desktop's pixels
at 96 dpi). What the page shows is read from the page (the result box's
value, the box's texts), after the same user steps the desktop read-back
takes.
"""


from harness.app import App, Fault, QuestionUp, check
from harness.browser import Chromium, Site
from harness.desktop import Desktop, Timeout, wait_for
from harness.expected import CLIENT_SIZE, PLACES
from harness.firefox import Firefox
from harness.orca import Orca


def wait_ready(page, what, timeout=10.0):
    """Waits until the runtime has attached to the page (its document may
    not be there yet when a tab has just opened)."""
    return wait_for(lambda: page.evaluate(
        "document.documentElement?.classList.contains('ready')"), what,
        timeout)


class WebTarget:
    # As on Qt: Alt+letter only, the pressed button does not take the
    # focus, and a shared letter moves the focus among its buttons in turn.
    plain_letters = False
    letter_moves_focus = False
    # The target's name in the scenario table, by browser.
    NAMES = {Chromium: "web", Firefox: "firefox"}

    def __init__(self, programs, browser=Chromium, orca=False):
        """programs: name -> the site's folder; browser: Chromium or
        Firefox; orca: the site is read by the real screen reader
        (self.orca), in Chromium on a screen (ReadWebApp)."""
        self.programs = programs
        self.browser = browser
        self.name = self.NAMES[browser]
        self.with_orca = orca
        self.orca = None


class WebApp(App):
    """The page in its own browser, at a viewport of the window's client
    size (or size) and a device pixel ratio of scale."""

    def __init__(self, target, workdir, scale=1, size=CLIENT_SIZE):
        self.size = size
        self.workdir = workdir
        self.site = None
        self.browser = None
        self.page = None
        super().__init__(target, workdir, scale, log_name="console.log")

    def _prepare(self, workdir):
        """Nothing: the browser is started with the page."""

    def start(self, program="jadwal", extra_env=None, pass_fds=()):
        """Serves the program's site, opens it and waits for its handlers to
        be attached (the page then has the focus on its first control)."""
        self.site = Site(self.target.programs[program])
        self.browser = self.target.browser()
        self.page = self.browser.open(self.site.url, *self.size, self.scale)
        try:
            wait_ready(self.page, "the page's handlers to be attached", 15)
        except Timeout:
            raise Fault(f"the page never got ready: {self.page.console_errors()}")

    def close(self):
        if self.browser is not None:
            self.browser.close()
        if self.site is not None:
            self.site.close()

    def save_artifacts(self, stem):
        if self.page is None:
            return
        try:
            self.page.screenshot_png(stem + ".png")
        except Exception:
            pass
        with open(stem + ".log", "w") as out:
            out.write("\n".join(self.page.console_errors()))

    # Acting on the page -------------------------------------------------

    def key(self, *keys):
        self.page.key(*keys)

    def type(self, text):
        self.page.type(text)

    def at(self, control, dx=0.5, dy=0.5):
        # DevTools input takes CSS pixels, whatever the device pixel ratio.
        left, top, width, height = self.places[control]
        return round(left + width * dx), round(top + height * dy)

    def click(self, control):
        self.page.click(*self.at(control))

    def tap(self, control):
        self.page.tap(*self.at(control))

    def press_and_slide_off(self, control):
        x, y = self.at(control)
        self.page.mouse("mouseMoved", x, y)
        self.page.mouse("mousePressed", x, y, 1, "left", 1)
        self.page.mouse("mouseMoved", 2, 330, 1)
        self.page.mouse("mouseReleased", 2, 330, 0, "left", 1)

    def move_pointer_away(self):
        self.page.mouse("mouseMoved", 2, 330)

    # What the page shows ---------------------------------------------------

    def value(self):
        """The result box's text as it stands."""
        return self.page.evaluate("document.getElementById('txthasil').value")

    def focused(self):
        return self.page.evaluate(
            "document.activeElement && document.activeElement.id")

    def read_once(self):
        """The result box's whole text, after a click into it and End, as
        the desktop read-back leaves it: the focus in the box, the caret at
        its end."""
        if self.question_shown():
            raise QuestionUp("the exit question came up instead of the "
                             "result box being read")
        self.click("txthasil")
        self.key("End")
        return self.value()

    # The page's box ------------------------------------------------------

    def box_state(self):
        """The box as shown: open, title, text, icon, the buttons shown,
        the focused one."""
        return self.page.evaluate("""(() => {
            const box = document.getElementById('box');
            if (!box) return null;
            const shown = b => !b.hidden && b.getClientRects().length > 0;
            return {open: box.open,
                    title: document.getElementById('box-title').textContent,
                    text: document.getElementById('box-text').textContent,
                    icon: getComputedStyle(
                        document.getElementById('box-icon')).backgroundImage,
                    buttons: [...box.querySelectorAll('button')]
                        .filter(shown).map(b => b.textContent),
                    focused: box.contains(document.activeElement) ?
                        document.activeElement.textContent : null};
        })()""")

    def question(self, timeout=10.0):
        def up():
            state = self.box_state()
            return state if state and state["open"] and state["focused"] \
                else None
        return wait_for(up, "the box to come up with the focus", timeout)

    box = question

    def question_shown(self):
        state = self.box_state()
        return bool(state and state["open"])

    def wait_closed(self, box=None):
        wait_for(lambda: not self.question_shown(), "the box to close")
        wait_for(lambda: self.focused() in PLACES, "the focus back in the "
                                                   "window")

    def running(self):
        """The window still there: the page has not ended."""
        return self.page.evaluate("document.body !== null")

    def wait_ended(self, after):
        """The window gone, and nothing left that takes input."""
        wait_for(lambda: not self.running(), f"the page to end after {after}")
        left = self.page.evaluate(
            "document.querySelectorAll('button, input, [tabindex]').length")
        check(left == 0, f"after {after} {left} controls are left")

    def screenshot(self):
        return self.page.screenshot()

    def client_size(self):
        return tuple(self.page.evaluate(
            "[document.documentElement.clientWidth, "
            "document.documentElement.clientHeight]"))


class ReadWebApp(WebApp):
    """The site as a blind user meets it: Debian's Chromium on a desktop of
    its own (Xvfb and openbox), not headless, alone on the screen, read by
    Orca from the start (target.orca), and driven through the X server as a
    person would: keys and clicks by xdotool. A tap, which X cannot make,
    is a DevTools touch. The page itself is only read over DevTools, for
    the waits."""

    def _prepare(self, workdir):
        """The desktop, and Orca on a session of its own there."""
        self.desktop = Desktop()
        self.target.orca = Orca(self.desktop.env)

    def start(self, program="jadwal", extra_env=None, pass_fds=()):
        self.site = Site(self.target.programs[program])
        self.browser = Chromium(screen_env=self.target.orca.program_env,
                                url=self.site.url, profile_dir=self.workdir)
        self.page = self.browser.shown_page(self.site.url)
        try:
            wait_ready(self.page, "the page's handlers to be attached", 15)
        except Timeout:
            raise Fault(f"the page never got ready: "
                        f"{self.page.console_errors()}")
        self.window = wait_for(
            lambda: next(iter(self.desktop.visible_windows(" - Chromium$")),
                         None), "Chromium's window", 15)
        self.desktop.wait_active(self.window, "Chromium's window")

    def close(self):
        super().close()
        if self.target.orca is not None:
            self.target.orca.close()
        if self.desktop is not None:
            self.desktop.close()

    def save_artifacts(self, stem):
        self.desktop.save_screenshot(stem + ".png")
        if self.page is not None:
            with open(stem + ".log", "w") as out:
                out.write("\n".join(self.page.console_errors()))

    def key(self, *keys):
        self.desktop.key(*keys)

    def type(self, text):
        self.desktop.type(text)

    def click(self, control):
        # The page fills the window from its top left corner, at 1 x.
        self.desktop.click(self.window, *self.at(control))

    def move_pointer_away(self):
        self.desktop.xdotool("mousemove", "--window", str(self.window), "2",
                             "330")
