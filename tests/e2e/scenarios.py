"""The end-to-end scenarios: one table, run against the three builds.

Each scenario is one start of the program. Where the toolkits rightly
differ, the difference is a property of the target (harness.targets) and
the scenario says what it expects of each.
"""

import os
import random
import select
import subprocess
import time
from collections import Counter, namedtuple

from e2e import reader, spoken, web
from harness import frames, looks
from harness.app import Fault, QuestionUp, check
from harness.desktop import (Timeout, read_picture, resident_kib, spawn,
                             stop, wait_for)
from harness.expected import (ACCESS, BUTTONS, CAPTION, CLIENT_SIZE, PLACES,
                              POINTS, QUESTION_PROMPT, QUESTION_TITLE,
                              TAB_CYCLE, TEXTS, WINDOW_POINTS, describe)

TYPED = "Kuis jam 7: semua bawa modul, ruang R-306"


# Start -----------------------------------------------------------------------

def start_state(app, target):
    title = app.desktop.title(app.window)
    check(title == CAPTION, f"the caption is {title!r}")
    size = app.client_size()
    check(size == CLIENT_SIZE, f"the client area is {size[0]} x {size[1]}")
    # The caption bar's icon is the program's: Wine offers it enlarged.
    icons = app.desktop.window_icons(app.window)
    reference = read_picture(looks.ICON)
    best = min((looks.icon_difference(i, reference) for i in icons),
               default=float("inf"))
    check(best < 12, f"none of the window's icons "
                     f"{[(w, h) for w, h, _ in icons]} is the program's")
    # The very first key: Space presses the button that has the focus.
    app.expect_focus("cmdsenin", "the start")


def typed_text_replaced(app, target):
    text = app.read_result()
    check(text == "", f"at start the result box holds {describe(text)}")
    # The access letters are among the typed ones: in the box they are text.
    app.type(TYPED)
    app.expect_result(TYPED, "typing into the result box")
    app.click("cmdrabu")
    app.expect_result(TEXTS["cmdrabu"], "cmdrabu, pressed over typed text")
    app.type(" dan " + TYPED)
    app.expect_result(TEXTS["cmdrabu"] + " dan " + TYPED,
                      "typing after the text of cmdrabu")
    app.click("cmdminggu")
    app.expect_result(TEXTS["cmdminggu"], "cmdminggu, pressed over typed text")


# Buttons ---------------------------------------------------------------------

def buttons_by_mouse(app, target):
    # Mixed order, so that each text is seen to replace a different one.
    for control in ["cmdminggu", "cmdsenin2", "cmdrabu2", "cmdsenin",
                    "cmdselasa", "cmdrabu", "cmdkamis", "cmdjumat",
                    "cmdsabtu"]:
        app.click(control)
        app.expect_result(TEXTS[control], f"a click on {control}")
    # Twice the same, then two in a row: the last one's text, alone.
    app.click("cmdjumat")
    app.click("cmdjumat")
    app.expect_result(TEXTS["cmdjumat"], "two clicks on cmdjumat")
    app.click("cmdsenin2")
    app.click("cmdrabu2")
    app.expect_result(TEXTS["cmdrabu2"], "cmdsenin2 then cmdrabu2")
    app.cancel_exit()
    app.expect_result(TEXTS["cmdrabu2"], "the question, cancelled")


def unique_access_letters(app, target):
    """R, J and M each belong to one button. Alt+letter presses it from a
    button and from the result box; on Win32 a plain letter does too when a
    button has the focus. Alt with a letter of no button does nothing."""
    unique = [(letter.lower(), buttons[0])
              for letter, buttons in ACCESS.items() if len(buttons) == 1]
    presses = [("alt+" + letter, control) for letter, control in unique]
    if target.plain_letters:
        presses += unique
    for key, control in presses:
        # From a button: the result box's neighbour, cmdsabtu.
        app.click("txthasil")
        app.press("shift+Tab", key)
        app.expect_result(TEXTS[control], f"{key} on cmdsabtu")
        if key.startswith("alt+"):
            # From the result box, which the readback left focused; its old
            # text must differ to see the press.
            app.click("cmdsenin")
            app.read_result()
            app.press(key)
            app.expect_result(TEXTS[control], f"{key} in the result box")
    # A letter that no button has: Alt+X in the result box types nothing.
    before = app.read_result()
    app.key("alt+x")
    app.expect_result(before, "Alt+X in the result box")


def _pressed(app):
    """The button a key just pressed, as the user sees it: the one whose
    text the result box shows, or cmdkeluar when the question came up
    (cancelled here)."""
    try:
        text = app.read_result()
    except QuestionUp:
        box = app.question()
        app.key("Escape")
        app.wait_closed(box)
        return "cmdkeluar"
    return next((c for c, t in TEXTS.items() if t == text), describe(text))


def shared_access_letters(app, target):
    """S (cmdsenin, cmdselasa, cmdsabtu) and K (cmdkamis, cmdkeluar) behave
    as each toolkit handles a shared access letter.

    Win32 presses the first button with the letter from the focused control
    on, itself first: the focused button when it has the letter. Which one
    comes first otherwise follows the window's child order, the program's
    own choice, so only "one of them" is asked then.

    Qt's shared Alt+letter presses nothing: it moves the focus to the next
    of its buttons in turn, so repeated presses reach each of them.
    """
    shared = {letter.lower(): buttons
              for letter, buttons in ACCESS.items() if len(buttons) > 1}
    if target.plain_letters:
        # The readbacks leave the focus in the result box; Shift+Tab counts
        # back from there to the button named.
        for focus_keys, key, control in [
                ([], "s", "cmdsenin"),  # the start's focus
                (["shift+Tab"], "s", "cmdsabtu"),
                (["shift+Tab"] * 3, "alt+k", "cmdkamis"),
                (["shift+Tab"] * 5, "alt+s", "cmdselasa"),
                (["Tab"], "k", "cmdkeluar")]:
            app.press(*focus_keys, key)
            pressed = _pressed(app)
            check(pressed == control, f"{key} with the focus on {control} "
                                      f"pressed {pressed}")
        for letter, buttons in shared.items():
            for start, key in (("cmdrabu", letter), ("txthasil",
                                                     "alt+" + letter)):
                # A text that no candidate shows, and the focus on start.
                app.click("cmdminggu")
                app.click(start)
                app.press(key)
                pressed = _pressed(app)
                check(pressed in buttons, f"{key} with the focus on {start} "
                                          f"pressed {pressed}, not one of "
                                          f"{buttons}")
        return

    for letter, buttons in shared.items():
        reached = []
        for _ in buttons:
            app.key("alt+" + letter)
            app.press_space()
            reached.append(_pressed(app))
        check(sorted(reached) == sorted(buttons),
              f"{len(buttons)} x Alt+{letter.upper()}, each followed by "
              f"Space, pressed {reached}, not each of {buttons}")


def enter_presses_focused(app, target):
    """Enter presses the focused button, however the focus got there."""
    app.press("Return")
    app.expect_result(TEXTS["cmdsenin"], "Enter at the start")
    app.press_and_slide_off("cmdkamis")
    app.press("Return")
    app.expect_result(TEXTS["cmdkamis"], "a mouse press on cmdkamis, Enter")
    app.press("shift+Tab", "Return")
    app.expect_result(TEXTS["cmdsabtu"], "Shift+Tab to cmdsabtu, Enter")
    # An access letter: Win32 moves the focus to its button, Qt does not.
    # No readback before Enter (it would move the focus): the box is seen
    # to change instead.
    app.key("shift+Tab")
    before = app.result_box_look()
    app.key("alt+r")
    app.wait_result_box_changes(before, "Alt+R")
    # (On Win32 this presses cmdrabu again: nothing new to wait for.)
    app.key("Return")
    pressed = "cmdrabu" if target.letter_moves_focus else "cmdsabtu"
    app.expect_result(TEXTS[pressed], "Alt+R from cmdsabtu, Enter")
    # Back from the question, the focus is on cmdkeluar again.
    app.key("Tab", "Return")
    box = app.question()
    app.key("Escape")
    app.wait_closed(box)
    app.key("Return")
    box = app.question()
    app.key("Escape")
    app.wait_closed(box)


def enter_and_esc_elsewhere(app, target):
    """Enter and Esc in the result box, and Esc on a button, press
    nothing."""
    app.click("cmdjumat")
    content = app.read_result()
    for keys, where in ((["Return"], "the result box"),
                        (["Escape"], "the result box"),
                        (["shift+Tab", "Escape"], "cmdsabtu")):
        app.key(*keys)
        check(not app.question_shown(), f"{keys[-1]} on {where} asked the "
                                        f"exit question")
        app.expect_result(content, f"{keys[-1]} on {where}")
    check(app.running(), "Esc ended the program")


# Focus -----------------------------------------------------------------------

def _walk_tab_cycle(app, key, order):
    """Moves through the cycle with key, telling each stop by Space. Each
    check leaves the focus in the result box (or on cmdkeluar), so the next
    stop is counted from there."""
    step = 1 if key == "Tab" else -1
    position = TAB_CYCLE.index("cmdsenin")
    for control in order:
        presses = (TAB_CYCLE.index(control) - position) * step % len(TAB_CYCLE)
        presses = presses or len(TAB_CYCLE)
        app.key(*[key] * presses)
        app.expect_focus(control, f"{presses} x {key} from "
                                  f"{TAB_CYCLE[position]}")
        position = TAB_CYCLE.index(
            "cmdkeluar" if control == "cmdkeluar" else "txthasil")


def tab_cycle(app, target):
    # From the start's cmdsenin round to cmdsenin; the result box is reached
    # from itself, all the way round.
    _walk_tab_cycle(app, "Tab", TAB_CYCLE[1:] + TAB_CYCLE[:1])


def shift_tab_cycle(app, target):
    _walk_tab_cycle(app, "shift+Tab", list(reversed(TAB_CYCLE)))


def focus_kept_away_and_back(app, target):
    """Another window taking the focus, and minimising and restoring, leave
    the focus where it was when the window comes back."""
    d = app.desktop
    app.key("Tab", "Tab", "Tab")
    other = d.spawn_window(["xmessage", "-name", "other", "elsewhere"],
                           "other")
    d.wait_active(other, "the other window")
    d.run("wmctrl", "-i", "-a", str(app.window))
    d.wait_active(app.window, "the main window again")
    app.expect_focus("cmdkamis", "another window took the focus and gave "
                                 "it back")
    app.key("shift+Tab", "shift+Tab")
    d.xdotool("windowminimize", "--sync", str(app.window))
    d.run("wmctrl", "-i", "-a", str(app.window))
    d.wait_active(app.window, "the main window, restored")
    app.expect_focus("cmdjumat", "minimising and restoring")


# The result box --------------------------------------------------------------

def long_paste(app, target):
    rng = random.Random(12)
    alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    text = "".join(rng.choice(alphabet) for _ in range(100_000))
    d = app.desktop

    def paste_and_copy():
        owner = d.set_clipboard(text)
        app.click("txthasil")
        # Copied back whole, not by a readback: a box cut at a length limit
        # takes no mark at its end. xclip ends when the copy takes over.
        app.key("Home", "shift+End", "ctrl+v", "Home", "shift+End", "ctrl+c")
        try:
            wait_for(lambda: owner.poll() is not None,
                     "the program to take the clipboard", 2)
        except Timeout:
            # Nothing to copy: Wine takes over a changed X clipboard a
            # moment later, and a paste right away finds the old one.
            return None
        return d.clipboard()

    kept = wait_for(paste_and_copy, "a paste to put anything in the box")
    check(len(kept) == len(text), f"the pasted 100,000 characters became "
                                  f"{len(kept)}")
    check(kept == text, "the pasted text came back changed")
    app.click("cmdselasa")
    app.expect_result(TEXTS["cmdselasa"], "cmdselasa over the long paste")


DROPPED = 10 << 20


def _line_within(stream, seconds):
    """The next line of a program's output, or None if none came."""
    ready, _, _ = select.select([stream], [], [], seconds)
    return stream.readline().strip() if ready else None


def _sanitized(pid):
    """Under AddressSanitizer freed memory waits in quarantine: the resident
    size says nothing of what the program keeps."""
    with open(f"/proc/{pid}/maps") as maps:
        return "libasan" in maps.read()


def long_drop(app, target):
    """10 MB of text dragged from another program's window (XDND) and
    dropped into the result box goes in as a paste of it does: in one step,
    and once two days' texts have replaced it, the program's memory is back
    within twice what it was before."""
    source = os.environ.get("JADWAL_DRAG_SOURCE", "")
    check(os.path.exists(source), "no drag source program: run from ctest, "
                                  "or set JADWAL_DRAG_SOURCE to "
                                  "jadwal_drag_source")
    d = app.desktop
    app.click("cmdsenin")
    app.expect_result(TEXTS["cmdsenin"], "a click on cmdsenin")
    pid = app.process.pid
    idle = resident_kib(pid)
    before = app.result_box_look()
    dragging = spawn([source, str(DROPPED)], d.env, stdout=subprocess.PIPE,
                     stderr=subprocess.DEVNULL, text=True)
    try:
        window = d.window_named("jadwal drag source")
        left, top, width, height = d.geometry(app.window)
        d.xdotool("windowmove", str(window), str(left),
                  str(top + height + 40))
        wait_for(lambda: d.geometry(window)[1] > top + height,
                 "the drag source below the window")
        box_x, box_y = app.at("txthasil")
        box_x, box_y = left + box_x, top + box_y
        words = ["mousemove", "--window", str(window), "40", "40",
                 "mousedown", "1"]
        # A drag is followed by the pointer's moves: a few steps, each
        # given time for the toolkits' messages about it.
        sx, sy = d.geometry(window)[:2]
        for step in range(1, 9):
            words += ["sleep", "0.05", "mousemove",
                      str(sx + 40 + (box_x - sx - 40) * step // 8),
                      str(sy + 40 + (box_y - sy - 40) * step // 8)]
        d.xdotool(*words, "sleep", "0.2", "mouseup", "1")
        outcome = _line_within(dragging.stdout, 30)
        check(outcome == "copied", f"the drop into the result box was not "
                                   f"taken: the drag source says {outcome!r}")
        # The target asks the source for the text after the drop.
        app.wait_result_box_changes(before, "the drop")
        peak = resident_kib(pid)
        # 10 million characters take 20 MB as the box's text.
        check(peak - idle >= 2 * DROPPED // 1024,
              f"the dropped text did not arrive whole: the program grew by "
              f"{peak - idle:,} KiB only")
    finally:
        stop(dragging)
    for day in ("cmdselasa", "cmdrabu"):
        app.click(day)
        app.expect_result(TEXTS[day], f"a click on {day} after the drop")
    if _sanitized(pid):
        return
    try:
        wait_for(lambda: resident_kib(pid) <= 2 * idle,
                 "the memory back within twice the idle figure", 5)
    except Timeout:
        check(False, f"after the drop and two days' texts the program holds "
                     f"{resident_kib(pid):,} KiB, more than twice the "
                     f"{idle:,} KiB before it (at the drop: {peak:,} KiB)")


# The exit question -----------------------------------------------------------

def question_then_ok(app, target):
    app.click("cmdkamis")
    app.click("cmdkeluar")
    box = app.question()
    title = app.desktop.title(box)
    check(title == QUESTION_TITLE, f"the question's title is {title!r}")
    texts = target.box_texts(QUESTION_TITLE)
    check(texts is not None and QUESTION_PROMPT in texts,
          f"the question does not say {QUESTION_PROMPT!r}: it shows {texts}")
    buttons = {t.replace("&", "") for t in texts}
    check({"OK", "Cancel"} <= buttons, f"the question has not OK and Cancel "
                                       f"among {texts}")
    # OK is the default: Enter ends the program at once.
    app.key("Return")
    code = app.wait_exit()
    check(code == 0, f"OK ended the program with exit code {code}")


def question_cancelled(app, target):
    app.click("cmdkamis")
    app.click("txthasil")
    app.key("End")
    app.type(" + tugas")
    content = TEXTS["cmdkamis"] + " + tugas"
    ways = [
        ("Cancel", lambda box: app.key("Tab", "space")),
        ("Esc", lambda box: app.key("Escape")),
        ("its close box", app.click_close_box),
        ("Alt+F4", lambda box: app.key("alt+F4")),
    ]
    app.click("cmdkeluar")
    # Modal: while the question is up, a click on the window does nothing
    # (the text of cmdsenin would show at the end).
    box = app.question()
    app.click("cmdsenin")
    app.desktop.wait_active(box, "the question, after a click on the window")
    for number, (way, dismiss) in enumerate(ways):
        try:
            box = app.question()
        except Timeout:
            after = (f"the question was dismissed with {ways[number - 1][0]}"
                     if number else "a click on cmdkeluar")
            if app.question_shown():
                raise Fault(f"after {after} the question came up but did not "
                            f"get the focus")
            raise Fault(f"after {after} Space did not ask the question: the "
                        f"focus left cmdkeluar")
        dismiss(box)
        app.wait_closed(box)
        check(app.running(), f"dismissing the question with {way} ended the "
                             f"program")
        if number + 1 < len(ways):
            app.key("space")
    app.expect_result(content, "asking and cancelling four times")
    app.key("Tab", "space")
    box = app.question()
    app.key("Return")
    code = app.wait_exit()
    check(code == 0, f"OK ended the program with exit code {code}")


def held_keys_on_keluar(app, target):
    """Enter held on cmdkeluar asks the question at its first press, Space
    at its release; the repeats of the held key answer nothing, and the
    question stays up until Esc cancels it."""
    d = app.desktop
    # The display repeats a held key: a letter held in the result box is
    # typed more than once. (The hold itself is the input, not a wait.)
    app.click("txthasil")
    d.xdotool("keydown", "x")
    time.sleep(1)
    d.xdotool("keyup", "x")
    typed = app.read_result()
    check(typed.count("x") > 1, f"a letter held for 1 s typed "
                                f"{describe(typed)}: the display does not "
                                f"repeat held keys")
    app.key("Tab")  # from the result box to cmdkeluar
    for key in ("Return", "space"):
        d.xdotool("keydown", key)
        time.sleep(2)
        d.xdotool("keyup", key)
        try:
            box = app.question()
        except Timeout:
            check(app.running(), f"{key} held on cmdkeluar ended the program "
                                 f"(exit code {app.process.returncode})")
            raise
        # Esc comes after every repeat: it is the first key the question
        # takes, and cancels it.
        app.key("Escape")
        app.wait_closed(box)
        check(app.running(), f"{key} held on cmdkeluar, then Esc, ended the "
                             f"program")
    app.expect_result(typed, "the question, cancelled twice")


# Closing through the frame ---------------------------------------------------

def _ends_without_question(app, how):
    """Waits for the end, watching that no question comes up meanwhile."""
    def ended():
        check(not app.question_shown(), f"{how} asked the exit question")
        return not app.running()
    wait_for(ended, f"the program to end after {how}", 15)
    code = app.process.returncode
    check(code == 0, f"{how} ended the program with exit code {code}")


def close_box(app, target):
    app.click("cmdminggu")
    app.click_close_box(app.window)
    _ends_without_question(app, "the close box")


def alt_f4(app, target):
    app.click("txthasil")
    app.type(TYPED)
    app.key("alt+F4")
    _ends_without_question(app, "Alt+F4")


def window_manager_close(app, target):
    app.desktop.run("wmctrl", "-i", "-c", str(app.window))
    _ends_without_question(app, "the window manager's close")


def closed_from_outside_during_question(app, target):
    """Another program closes the window while the question is up, as
    taskkill without /F or Task Manager's "End task" does: a WM_CLOSE to each
    of the program's windows. The program ends as closed through its frame,
    with no report."""
    app.click("cmdkeluar")
    app.question()
    # By its name: Wine's tasklist lists nothing to take the process id from.
    closed = target.prefix.run("wine", "taskkill", "/IM", "jadwal.exe")
    check(closed.returncode == 0, f"taskkill failed: {closed.stderr!r}")

    def ended_or_reported():
        if not app.running():
            return "ended"
        others = [w for w in app.desktop.visible_windows(".")
                  if app.desktop.title(w) not in (CAPTION, QUESTION_TITLE)]
        return others and f"a window {app.desktop.title(others[0])!r} came up"
    outcome = wait_for(ended_or_reported, "the program to end", 15)
    check(outcome == "ended", f"closed from outside, {outcome}")
    code = app.process.returncode
    check(code == 0, f"closed from outside, the program ended with exit "
                     f"code {code}")


# A failing put ---------------------------------------------------------------

def failing_put(app, target):
    app.key("space")
    box = app.other_window()
    title = app.desktop.title(box)
    texts = target.box_texts(title) or []
    check(any("txthasil" in t for t in texts),
          f"the error report does not name txthasil: {title!r} shows {texts}")
    app.key("Return")
    code = app.wait_exit()
    check(code == 1, f"after the error report the exit code is {code}")


# Looks -----------------------------------------------------------------------

def _screenshot_when(app, test, what):
    """The first screenshot of the window that passes test."""
    def shot():
        image = app.screenshot()
        return image if test(image) else None
    return wait_for(shot, what)


def _painted_shot(app, scale=1):
    """A screenshot once the picture shows in the free corner at the bottom
    left."""
    picture = looks.background(scale)
    corner = (0, round(300 * scale), round(14 * scale), round(30 * scale))
    place = (round(-8 * scale), 0)
    return _screenshot_when(
        app, lambda shot: looks.picture_shows(shot, picture, corner, place)
        > 0.9, "the window to show its picture")


def _check_picture_placement(shot, picture, expected, boxes, slack=0):
    """slack: the pixels by which resamplers may place a scaled picture
    differently."""
    for box in boxes:
        place, error = looks.best_placement(shot, picture, box, expected, 5)
        near = all(abs(p - e) <= slack for p, e in zip(place, expected))
        check(near and error < 6,
              f"in {box} the picture is best matched placed at {place} "
              f"(mean difference {error:.1f}), not at {expected}")


# Boxes of the client area where only the picture shows, free of controls:
# under the result box, the left margin and the right edge.
PICTURE_ONLY = [(20, 292, 320, 38), (0, 90, 14, 240), (430, 0, 7, 333)]


def looks_at_start(app, target):
    app.move_pointer_away()
    shot = _painted_shot(app)
    picture = looks.background()
    _check_picture_placement(shot, picture, (-8, 0), PICTURE_ONLY[:2])

    for label, minimum in (("LBLJADWAL", 0.6), ("Label1", 0.5)):
        share = looks.picture_shows(shot, picture, PLACES[label], (-8, 0))
        check(share >= minimum, f"only {share:.0%} of {label}'s box shows the "
                                f"picture: it is not transparent")
    reds = looks.count(shot, PLACES["LBLJADWAL"], looks.is_red)
    check(reds >= 100, f"the heading shows only {reds} red pixels")
    darks = looks.count(shot, PLACES["Label1"], looks.is_dark)
    check(darks >= 20, f"Label1 shows only {darks} dark pixels")

    inside = _inside(PLACES["txthasil"])
    check(looks.count(shot, inside, looks.is_red) == 0,
          "the result box shows red before any button")
    app.click("cmdsenin")
    app.expect_result(TEXTS["cmdsenin"], "a click on cmdsenin")
    app.key("Tab")  # the focus off the box: no caret, no selection
    app.move_pointer_away()
    shot = _screenshot_when(
        app, lambda shot: looks.count(shot, inside, looks.is_red) >= 50,
        "red text in the result box")

    # Without the focus on either, the two "Jam ke 2" buttons look alike
    # (but for rounded corners, which show what lies behind).
    same = looks.same_share(shot, PLACES["cmdsenin2"], shot,
                            PLACES["cmdrabu2"], corner=3)
    check(same == 1, f"the two Jam ke 2 buttons differ in {1 - same:.0%} "
                     f"of their pixels")

    before = shot
    app.desktop.run("wmctrl", "-i", "-r", str(app.window), "-b",
                    "add,maximized_vert,maximized_horz")
    wait_for(lambda: app.client_size()[0] > 600, "the window to maximise")
    app.move_pointer_away()
    width, height = app.client_size()
    shot = _screenshot_when(
        app, lambda shot: shot.width == width and
        shot.pixel(width - 1, height - 1) == looks.BLUE,
        "blue in the enlarged window")
    for box in ((492, 0, width - 492, height), (0, 375, width, height - 375)):
        wrong = looks.count(shot, box, lambda p: p != looks.BLUE)
        check(wrong == 0, f"{wrong} pixels of {box}, beyond the picture, "
                          f"are not blue")
    _check_picture_placement(shot, picture, (-8, 0),
                             [(20, 292, 320, 38), (430, 300, 60, 70)])
    for control in BUTTONS + ["txthasil", "LBLJADWAL", "Label1"]:
        same = looks.same_share(before, PLACES[control], shot,
                                PLACES[control])
        check(same >= 0.98, f"{control} changed when the window was "
                            f"maximised ({1 - same:.0%} of its pixels)")


def dark_scheme(app, target):
    """In a dark colour scheme the question turns dark, as standard boxes
    do, while what is drawn over the picture and the red result stay
    readable."""
    app.move_pointer_away()
    shot = _painted_shot(app)
    picture = looks.background()

    def picture_at(x, y):
        return picture.pixel(x + 8, y)
    prompt = looks.text_contrast(shot, PLACES["Label1"], picture_at)
    check(prompt is not None and prompt >= 4.5,
          f"the prompt's contrast with the picture is {prompt}, not at "
          f"least 4.5:1")

    app.click("cmdsenin")
    app.expect_result(TEXTS["cmdsenin"], "a click on cmdsenin")
    app.key("Tab")  # no caret, no selection
    app.move_pointer_away()
    inside = _inside(PLACES["txthasil"])
    shot = _screenshot_when(
        app, lambda shot: looks.count(shot, inside, looks.is_red) >= 50,
        "red text in the result box")
    colours = Counter(pixel for _, _, pixel in shot.pixels(inside))
    background = colours.most_common(1)[0][0]
    result = looks.text_contrast(shot, inside, lambda x, y: background)
    # Red on the standard white background: 4.0:1.
    check(result is not None and result >= 3.9,
          f"the red result's contrast with its background {background} is "
          f"{result}, not at least 4:1")

    # The scheme really is dark: the question's face is.
    app.click("cmdkeluar")
    box = app.question()
    face = sorted(looks.luminance(p) for _, _, p in
                  app.desktop.screenshot(box).pixels((0, 0, 10 ** 4, 10 ** 4)))
    check(face[len(face) // 2] < 0.1,
          f"the question did not take the dark scheme (its median "
          f"luminance {face[len(face) // 2]:.2f})")
    app.key("Escape")


def _started_again_recorded(app, settle):
    """Ends the program and starts it again, recording every drawing on the
    screen until settle() returns; the drawings, in order."""
    first = app.window
    app.process.kill()
    app.process.wait()
    wait_for(lambda: not app.desktop.is_viewable(first),
             "the first window to go")
    with frames.FrameRecorder(app.desktop.env["DISPLAY"]) as recorder:
        app.start()
        settle()
    return recorder.frames


def first_frames_show_the_picture(app, target):
    """Started again with every drawing on the screen recorded: each frame
    that draws where the window's picture shows shows the picture, from the
    first on (no blue window, say, before it)."""
    def settle():
        app.move_pointer_away()
        _painted_shot(app)

    recorded = _started_again_recorded(app, settle)
    left, top = app.desktop.geometry(app.window)[:2]
    picture = looks.background()
    for box in PICTURE_ONLY:
        on_screen = (box[0] + left, box[1] + top, box[2], box[3])
        drawn = 0
        for number, frame in enumerate(recorded):
            shown = [(x - left + 8, y - top, pixel)
                     for x, y, pixel in frame.pixels(on_screen)]
            if not shown:
                continue
            drawn += 1
            wrong = sum(1 for x, y, pixel in shown
                        if not looks.close(pixel, picture.pixel(x, y)))
            blue = sum(1 for _, _, pixel in shown
                       if looks.close(pixel, looks.BLUE))
            check(wrong <= len(shown) // 100,
                  f"drawing {number + 1} of {len(recorded)} showed "
                  f"{wrong} of {len(shown)} pixels of {box} unlike the "
                  f"picture ({blue} of them blue)")
        check(drawn > 0, f"no drawing recorded in {box}")


def _hover_marks(plain, hovered, box):
    """Where in box the hovered look differs from the plain one: (x, y,
    plain pixel, hovered pixel)."""
    return [(x, y, p, h) for (x, y, p), (_, _, h)
            in zip(plain.pixels(box), hovered.pixels(box))
            if not looks.close(p, h)]


def pointer_resting_on_a_button(app, target):
    """Started with the pointer resting where a button appears: the button
    shows its hover look from its first drawing on, and loses it when the
    pointer leaves, as a button that the pointer came to later does."""
    button = "cmdselasa"
    box = PLACES[button]  # a theme may show the hover in the frame alone
    x, y = (str(v) for v in app.at(button))
    window = str(app.window)

    def shows(look, what):
        return _screenshot_when(
            app, lambda shot: looks.same_share(shot, box, look, box) >= 0.99,
            what)

    app.move_pointer_away()
    plain = _painted_shot(app)
    app.desktop.xdotool("mousemove", "--window", window, x, y)
    hovered = _screenshot_when(
        app, lambda shot: looks.same_share(shot, box, plain, box) < 0.97,
        f"{button} to show its hover look")
    marks = _hover_marks(plain, hovered, box)
    left, top = app.desktop.geometry(app.window)[:2]

    recorded = _started_again_recorded(
        app, lambda: shows(hovered, f"{button} hovered in the new window"))
    check(app.desktop.geometry(app.window)[:2] == (left, top),
          "the new window is not where the first one was")
    on_screen = (box[0] + left, box[1] + top, box[2], box[3])
    for number, frame in enumerate(recorded):
        shown = {(x - left, y - top): pixel
                 for x, y, pixel in frame.pixels(on_screen)}
        seen = [(shown[(x, y)], p, h) for x, y, p, h in marks
                if (x, y) in shown]
        plainly = sum(1 for pixel, p, h in seen
                      if looks.close(pixel, p) and not looks.close(pixel, h))
        check(not seen or plainly < len(seen) // 2,
              f"drawing {number + 1} of {len(recorded)} showed "
              f"{button} without its hover look ({plainly} of {len(seen)} "
              f"pixels)")

    window = str(app.window)
    app.move_pointer_away()
    shows(plain, f"{button} plain again once the pointer left it")
    app.desktop.xdotool("mousemove", "--window", window, x, y)
    shows(hovered, f"{button} hovered again with the pointer back")


def runs_without_a_picture_decoder(app, target):
    """No JPEG decoder on the system: the window comes up all the same,
    blue where the picture would be, and works."""
    app.move_pointer_away()
    shot = _screenshot_when(
        app, lambda shot: looks.count(shot, PLACES["LBLJADWAL"],
                                      looks.is_red) >= 100,
        "the window to show its heading")
    for box in PICTURE_ONLY:
        wrong = looks.count(shot, box, lambda p: p != looks.BLUE)
        check(wrong == 0, f"{wrong} pixels of {box}, where the picture would "
                          f"be, are not blue")
    app.click("cmdselasa")
    app.expect_result(TEXTS["cmdselasa"], "a click on cmdselasa")
    app.cancel_exit()
    app.click("cmdsabtu")
    app.expect_result(TEXTS["cmdsabtu"], "a click on cmdsabtu after the "
                                         "question")


def _inside(box, margin=4):
    left, top, width, height = box
    return (left + margin, top + margin, width - 2 * margin,
            height - 2 * margin)


def layout_at_one_and_a_half(app, target):
    width, height = app.client_size()
    check(abs(width - 656) <= 1 and abs(height - 500) <= 1,
          f"at 1.5 x the client area is {width} x {height}, not about "
          f"656 x 500")
    app.move_pointer_away()
    shot = _painted_shot(app, 1.5)
    _check_picture_placement(shot, looks.background(1.5), (-12, 0),
                             [(30, 440, 480, 56)], slack=1)
    for control in ("cmdkamis", "cmdsenin2", "cmdminggu", "cmdselasa"):
        app.click(control)
        app.expect_result(TEXTS[control], f"a click on {control} at 1.5 x")
    app.cancel_exit()


# Text at every DPI -----------------------------------------------------------

# The heading's width in pixels at 96 dpi (1 x) in each build; at another
# scale it is this times the scale, within 10 %.
HEADING_WIDTH = {"wine": 380, "qt": 341}
CAPTIONED = ["LBLJADWAL", "Label1"] + BUTTONS


def _scaled_box(control, scale):
    """A control's box at a scale, with its edges rounded as the program
    rounds them: (left, top, right, bottom), right and bottom inclusive."""
    left, top, width, height = PLACES[control]

    def edge(value):
        return int(value * scale + 0.5)
    return (edge(left), edge(top), edge(left + width) - 1,
            edge(top + height) - 1)


def _ink(shot, box, test):
    """The bounding box (left, top, right, bottom) of the pixels in box that
    pass test, or None."""
    left, top, right, bottom = box
    xs, ys = [], []
    for x, y, pixel in shot.pixels((left, top, right - left + 1,
                                    bottom - top + 1)):
        if test(pixel):
            xs.append(x)
            ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def _caption_faults(shot, control, scale):
    """What is wrong with how a control's caption shows: cut off at an edge
    (its letters touch the edge that clips them: a button's frame, a
    label's right or bottom side) or wrapped onto a second line."""
    box = _scaled_box(control, scale)
    ink = _ink(shot, box, looks.is_red if control == "LBLJADWAL"
               else looks.is_dark)
    if ink is None:
        return [f"{control} shows no text"]
    faults = []
    # A free pixel inside a button's frame of one; a label clips at its box.
    room = 2 if control.startswith("cmd") else 1
    gaps = {"right": box[2] - ink[2], "bottom": box[3] - ink[3]}
    if control.startswith("cmd"):
        gaps.update(left=ink[0] - box[0], top=ink[1] - box[1])
    for side, gap in gaps.items():
        if gap < room:
            faults.append(f"{control}'s text reaches its {side} edge "
                          f"(text {ink}, box {box})")
    line = POINTS.get(control, WINDOW_POINTS) * 96 / 72 * scale
    if ink[3] - ink[1] + 1 > 1.4 * line:
        faults.append(f"{control}'s text is {ink[3] - ink[1] + 1} px high: "
                      f"more than one line of {line:.1f} px")
    return faults


# The width of the captions' strokes at 96 dpi, where Wine draws the bitmap
# "MS Sans Serif" Bold: stems of two pixels, the regular weight's one. At
# another scale a bold face's strokes are at least this share of it, times
# the scale (a scalable bold face's stems are 0.13 to 0.18 of its height,
# a regular one's 0.08 to 0.1: half the bitmap's).
STROKE_AT_96_DPI = {"wine": 2.0}
BOLD_SHARE = 0.6


def _stroke_fault(shot, control, scale, at_96_dpi):
    left, top, right, bottom = _scaled_box(control, scale)
    if control.startswith("cmd"):
        # Inside the button's frame and its focus rectangle.
        margin = round(3 * scale)
        left, top, right, bottom = (left + margin, top + margin,
                                    right - margin, bottom - margin)
    lightness = (lambda p: min(p[1], p[2])) if control == "LBLJADWAL" \
        else (lambda p: sum(p) / 3)
    width = looks.stroke_width(
        shot, (left, top, right - left + 1, bottom - top + 1), lightness)
    if width is None:
        return [f"{control} shows no strokes"]
    if width < BOLD_SHARE * at_96_dpi * scale:
        return [f"{control}'s strokes are {width:.2f} px wide, not bold: "
                f"under {BOLD_SHARE} of {at_96_dpi} px times {scale}"]
    return []


def text_at_scale(app, target):
    """Every caption whole, on one line, in a window of the scaled size, and
    the heading as wide as at 1 x times the scale: the text follows the
    DPI. On Windows the captions stay bold: their strokes as heavy, for
    their size, as at 96 dpi."""
    scale = app.scale
    width, height = app.client_size()
    want = tuple(int(v * scale + 0.5) for v in CLIENT_SIZE)
    check(abs(width - want[0]) <= 1 and abs(height - want[1]) <= 1,
          f"at {scale} x the client area is {width} x {height}, not about "
          f"{want[0]} x {want[1]}")
    # No focus on a button: its focus rectangle would count as text.
    app.click("txthasil")
    app.move_pointer_away()
    shot = _screenshot_when(
        app, lambda shot: _ink(shot, _scaled_box("LBLJADWAL", scale),
                               looks.is_red) is not None,
        "the heading to show")
    faults = [f for c in CAPTIONED for f in _caption_faults(shot, c, scale)]
    if target.name in STROKE_AT_96_DPI:
        faults += [f for c in CAPTIONED for f in _stroke_fault(
            shot, c, scale, STROKE_AT_96_DPI[target.name])]
    check(not faults, f"at {scale} x: " + "; ".join(faults))
    ink = _ink(shot, _scaled_box("LBLJADWAL", scale), looks.is_red)
    heading = ink[2] - ink[0] + 1
    expected = HEADING_WIDTH[target.name] * scale
    if scale == 1:
        check(heading == expected, f"at 1 x the heading is {heading} px wide, "
                                   f"not {expected:.0f}")
    else:
        check(abs(heading - expected) <= 0.1 * expected,
              f"at {scale} x the heading is {heading} px wide, not within "
              f"10 % of {expected:.0f}")


# The table -------------------------------------------------------------------

Scenario = namedtuple(
    "Scenario",
    "group name steps differs program scale reads_boxes targets decoder "
    "orca dark")


DESKTOP = ("wine", "qt")
EVERY = ("wine", "qt", "web", "firefox")


def scenario(group, name, steps, differs="", program="jadwal", scale=1,
             reads_boxes=False, targets=DESKTOP, decoder=True, orca=False,
             dark=False):
    """targets: the builds it runs against (web: the site in Chromium,
    firefox: in Firefox);
    decoder: False runs the program on a system without a JPEG decoder
    (Wine without windowscodecs, Qt without its image format plugins);
    orca: the program runs with the real screen reader (target.orca); dark:
    in a dark colour scheme."""
    return Scenario(group, name, steps, differs, program, scale, reads_boxes,
                    targets, decoder, orca, dark)


# differs: where the two toolkits rightly behave differently, and so the
# scenario expects different things of them (see the steps).
SCENARIOS = [
    scenario("start", "caption, size and the focus on cmdsenin", start_state),
    scenario("start", "typed text replaced by a day button",
             typed_text_replaced, targets=EVERY),
    scenario("buttons", "each button by a mouse click", buttons_by_mouse, targets=EVERY),
    scenario("letters", "unique access letters", unique_access_letters,
             differs="a plain letter presses a button on Win32 only",
             targets=EVERY),
    scenario("letters", "shared access letters", shared_access_letters,
             differs="Win32 presses the focused button if it has the letter, "
                     "else one of the others; Qt's and the page's Alt+letter "
                     "only moves the focus among them, in turn",
             targets=EVERY),
    scenario("enter", "Enter presses the focused button",
             enter_presses_focused,
             differs="after an access letter the focus is on its button on "
                     "Win32, still where it was on Qt and in the page",
             targets=EVERY),
    scenario("enter", "Enter and Esc elsewhere press nothing",
             enter_and_esc_elsewhere, targets=EVERY),
    scenario("tab", "the Tab cycle", tab_cycle, targets=EVERY),
    scenario("focus", "the Shift+Tab cycle", shift_tab_cycle, targets=EVERY),
    scenario("focus", "the focus kept when away and back",
             focus_kept_away_and_back),
    scenario("paste", "a 100,000-character paste kept whole", long_paste),
    scenario("paste", "a 10 MB drop from another program, as a paste",
             long_drop, targets=("qt",)),
    scenario("question", "the exit question, OK by Enter", question_then_ok,
             differs="the box's look; its texts are read inside Wine, and "
                     "over AT-SPI on Qt", reads_boxes=True),
    scenario("question", "the exit question cancelled four ways",
             question_cancelled),
    scenario("question", "Enter and Space held on cmdkeluar answer nothing",
             held_keys_on_keluar),
    scenario("frame", "the close box", close_box),
    scenario("frame", "Alt+F4", alt_f4),
    scenario("frame", "the window manager's close", window_manager_close),
    scenario("frame", "closed from outside while the question is up",
             closed_from_outside_during_question, targets=("wine",)),
    scenario("error", "a failing put is reported, exit code 1", failing_put,
             differs="the box's look and title", program="put_fails",
             reads_boxes=True),
    scenario("looks", "picture, labels, red text, maximised", looks_at_start),
    scenario("looks", "the first frames already show the picture",
             first_frames_show_the_picture),
    scenario("looks", "the pointer resting on a button at the start",
             pointer_resting_on_a_button),
    scenario("looks", "no picture decoder: blue, and running",
             runs_without_a_picture_decoder, decoder=False),
    scenario("scheme", "a dark colour scheme: the texts over the picture "
             "and the red result readable", dark_scheme,
             differs="dark system colours in the Wine prefix, where the "
                     "themed buttons keep their theme's look; GTK's dark "
                     "Adwaita through Qt's GTK platform theme", dark=True),
    scenario("scaled", "the layout at 1.5 x", layout_at_one_and_a_half,
             differs="144 dpi in the Wine prefix, QT_SCALE_FACTOR on Qt",
             scale=1.5),
    scenario("reader", "what a screen reader reads, in reading order",
             reader.reads_window,
             differs="MSAA inside Wine, AT-SPI on Qt; roles checked where "
                     "the program sets them: the labels' on Win32, the "
                     "window's on Qt", reads_boxes=True),
    scenario("reader", "what a screen reader reads at 1.5 x",
             reader.reads_window,
             differs="as above; Wine's boxes in screen pixels, Qt's in its "
                     "logical ones", scale=1.5, reads_boxes=True),
    scenario("reader", "each new result told once",
             reader.tells_each_result,
             differs="an MSAA value-change event on Win32, an AT-SPI text "
                     "insertion on Qt", reads_boxes=True),
    # The real Orca, on the Qt program and on the site in Chromium; one at
    # a time (the ctest group "orca" holds a resource lock in each tree).
    scenario("orca", "Orca: the window appearing, and each Tab stop",
             spoken.appearing_and_tab_stops, targets=("qt",), orca=True),
    scenario("orca", "Orca: each result once and whole",
             spoken.each_result_once, targets=("qt",), orca=True),
    scenario("orca", "Orca: the exit question", spoken.the_question,
             targets=("qt",), orca=True),
    scenario("orca", "Orca in Chromium: the page opening, and each Tab stop",
             spoken.page_opening_and_tab_stops, targets=("web",), orca=True),
    scenario("orca", "Orca in Chromium: each result once and whole",
             spoken.page_each_result_once, targets=("web",), orca=True),
    scenario("orca", "Orca in Chromium: the exit question",
             spoken.page_question, targets=("web",), orca=True),
] + [
    # Qt 6.4 draws a window scaled below 1 x wrongly (its controls missing,
    # the rest at 1 x and cut off): that scale is Windows' alone.
    scenario("dpi", f"the text at {scale} x", text_at_scale,
             differs="LogPixels in the Wine prefix, QT_SCALE_FACTOR on Qt",
             scale=scale, targets=("wine",) if scale < 1 else ("wine", "qt"))
    for scale in (1, 0.75, 1.25, 1.5, 2)
] + [
    scenario(group, name, steps, targets=browsers)
    for group, name, steps, browsers in web.SCENARIOS
] + [
    scenario("error", "a failing put is reported in the page, and it ends",
             web.page_failing_put, program="put_fails", targets=web.BROWSERS),
] + [
    scenario("looks", f"the page at {scale} x", web.looks_at_scale,
             scale=scale, targets=("web",))
    for scale in (1, 1.5, 2, 3)
]

GROUPS = list(dict.fromkeys(s.group for s in SCENARIOS))
