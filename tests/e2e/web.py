"""The scenarios of the browser build alone: where a page differs from a
desktop window (its title, its in-page box, its end, touch), what the
browser itself reports of it (the accessibility tree, the console, the
requests) and its looks at device pixel ratios 1 and 2. Run on WebApp
(harness.web_app), in Chromium and, where the two browsers' protocols both
reach, in Firefox; the scenarios shared with the desktop builds are in
scenarios.py.
"""

import gzip
import math
import os
import shutil

from e2e.reader import LABELS, READ_IN_ORDER
from harness import looks
from harness.app import check
from harness.browser import Chromium, Site
from harness.desktop import wait_for
from harness.expected import (BUTTONS, CAPTION, CLIENT_SIZE, DAYS,
                              NARROW_CLIENT_SIZE, NARROW_PLACES,
                              NARROWEST_PLACES, PLACES, TAB_CYCLE,
                              QUESTION_PROMPT, QUESTION_TITLE, TEXTS,
                              describe)
from harness.web_app import wait_ready

QUESTION = {"title": QUESTION_TITLE, "text": QUESTION_PROMPT,
            "icon": "question.svg", "buttons": ["OK", "Cancel"]}
# The window's controls on the page (a text box lies in a cell of its own).
CONTROLS = "document.querySelectorAll('#Form1 > :not(.cell), .cell > input')"
REPORT = {"title": "jadwal",
          "text": "Run-time error in txthasil: setting its text failed",
          "icon": "error.svg", "buttons": ["OK"]}


def _check_box(app, expected, after):
    state = app.question()
    for field in ("title", "text", "buttons"):
        check(state[field] == expected[field],
              f"after {after} the box's {field} is {state[field]!r}, not "
              f"{expected[field]!r}")
    check(expected["icon"] in state["icon"],
          f"after {after} the box shows {state['icon']}, not "
          f"{expected['icon']}")
    # OK is the default: it has the focus.
    check(state["focused"] == "OK", f"after {after} the box's focus is on "
                                    f"{state['focused']}, not OK")


# Start ----------------------------------------------------------------------

def page_start(app, target):
    title = app.page.evaluate("document.querySelector('title').textContent")
    check(title == CAPTION, f"the page's title is {title!r}")
    language = app.page.evaluate("document.documentElement.lang")
    check(language == "id", f"the page's language is {language!r}")
    size = app.client_size()
    check(size == CLIENT_SIZE, f"the client area is {size[0]} x {size[1]}")
    scrolled = app.page.evaluate(
        "[document.documentElement.scrollWidth, "
        "document.documentElement.scrollHeight]")
    check(tuple(scrolled) == CLIENT_SIZE, f"the page scrolls: its content "
                                          f"is {scrolled[0]} x {scrolled[1]}")
    # Every control at its place, in CSS pixels as the desktop's at 1 x.
    placed = app.page.evaluate("""Object.fromEntries(
        [...""" + CONTROLS + """].map(e => {
            const r = e.getBoundingClientRect();
            return [e.id, [r.x, r.y, r.width, r.height]];
        }))""")
    wrong = {c: placed.get(c) for c in PLACES
             if c != "Image1" and placed.get(c) != list(PLACES[c])}
    check(not wrong, f"controls not at their places: {wrong}")
    app.expect_focus("cmdsenin", "the start")


def focus_kept_on_the_window(app, target):
    """A press on the window beside its controls (the picture, a label)
    leaves the focus where it was, as on the desktop."""
    app.key("Tab", "Tab", "Tab")
    for x, y in ((2, 330), app.at("Label1"), app.at("LBLJADWAL")):
        app.page.click(x, y)
    app.expect_focus("cmdkamis", "Tab three times, then clicks beside the "
                                 "controls")


def taps(app, target):
    """A tap is a click, on every day button."""
    for control in reversed(DAYS):
        app.tap(control)
        wait_for(lambda: app.value() == TEXTS[control],
                 f"the text of {control} after a tap on it")
    app.tap("cmdkeluar")
    app.question()
    app.key("Escape")
    app.wait_closed()
    check(app.value() == TEXTS[DAYS[0]], "the question, cancelled, changed "
                                         f"the result box: {describe(app.value())}")


def page_long_paste(app, target):
    """No length limit: 100,000 characters, put in at once as a paste or an
    input method does, stay whole."""
    text = "".join("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[(i * 7) % 36]
                   for i in range(100_000))
    app.click("txthasil")
    app.page.insert_text(text)
    kept = app.value()
    check(kept == text, f"the 100,000 characters put in became {len(kept)}")
    app.click("cmdselasa")
    app.expect_result(TEXTS["cmdselasa"], "cmdselasa over the long text")


# A new text longer than the box (a larger text than the window was drawn
# for), after a long one typed and its end in view: how it was pressed.
LONG_TEXT_PRESSES = [
    ("a click on cmdsenin", "cmdsenin", lambda app: app.click("cmdsenin")),
    ("Alt+J, the focus kept in the box", "cmdjumat",
     lambda app: app.key("alt+j")),
]


def long_text_from_its_start(app, target):
    """As on Windows, a new text shows from its start, the caret there too,
    wherever the view of the text before it was."""
    app.page.evaluate(
        "document.getElementById('txthasil').style.fontSize = '30px'")
    for case, control, press in LONG_TEXT_PRESSES:
        app.click("txthasil")
        app.key("ctrl+a")
        app.type("x" * 80)
        app.key("End")
        press(app)
        wait_for(lambda: app.value() == TEXTS[control], f"{case} to answer")
        # As painted: Firefox moves the view of a box without the focus
        # only as it lays the page out for a frame.
        view = app.page.evaluate("""new Promise(done => requestAnimationFrame(
            () => requestAnimationFrame(() => {
                const box = document.getElementById('txthasil');
                done({from: box.scrollLeft, caret: [box.selectionStart,
                                                    box.selectionEnd],
                      longer: box.scrollWidth > box.clientWidth});
            })))""", await_promise=True)
        check(view == {"from": 0, "caret": [0, 0], "longer": True},
              f"after {case} the box shows {view}")


# The question -----------------------------------------------------------------

def page_question_then_ok(app, target):
    app.click("cmdkamis")
    app.click("cmdkeluar")
    _check_box(app, QUESTION, "a click on cmdkeluar")
    app.key("Return")
    app.wait_ended("Enter on the question")


def page_question_cancelled(app, target):
    """Cancel, Esc and Tab then Space keep everything; while the question is
    up nothing behind it reacts, and Tab stays in it; OK by a click ends."""
    app.click("cmdkamis")
    app.click("txthasil")
    app.key("End")
    app.type(" + tugas")
    content = TEXTS["cmdkamis"] + " + tugas"
    ways = [
        ("a click on Cancel", lambda: app.page.click(*_box_button(app, 1))),
        ("Esc", lambda: app.key("Escape")),
        ("Tab, Space", lambda: app.key("Tab", "space")),
        ("Shift+Tab, Enter", lambda: app.key("shift+Tab", "Return")),
    ]
    app.click("cmdkeluar")
    _check_box(app, QUESTION, "a click on cmdkeluar")
    # Modal: a click, an access letter and Tab round the box's two buttons
    # reach nothing behind it.
    app.click("cmdsenin")
    app.key("alt+r")
    app.key("Tab", "Tab")
    state = app.question()
    check(state["focused"] == "OK", f"Tab twice in the question left the "
                                    f"focus on {state['focused']}")
    for number, (way, dismiss) in enumerate(ways):
        if number:
            # Back from the question the focus is on cmdkeluar again.
            app.key("space")
            app.question()
        dismiss()
        app.wait_closed()
        check(app.running(), f"dismissing the question with {way} ended the "
                             f"page")
        check(app.focused() == "cmdkeluar", f"after {way} the focus is on "
                                            f"{app.focused()}")
    check(app.value() == content, f"asking and cancelling changed the result "
                                  f"box to {describe(app.value())}")
    app.key("space")
    app.question()
    app.page.click(*_box_button(app, 0))
    app.wait_ended("a click on OK")


def _box_button(app, index):
    """The middle of one of the box's buttons, where a click aims."""
    return app.page.evaluate(f"""(() => {{
        const r = document.querySelectorAll('#box button')[{index}]
            .getBoundingClientRect();
        return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];
    }})()""")


def page_held_keys_on_keluar(app, target):
    """Enter held on cmdkeluar asks the question at its first press, Space
    at its release; the repeats of the held key answer nothing, and the
    question stays up until Esc cancels it."""
    app.click("cmdjumat")
    app.key("Tab", "Tab", "Tab")
    check(app.focused() == "cmdkeluar", f"the focus is on {app.focused()}")
    for key in ("Return", "space"):
        app.page.key_down(key)
        for _ in range(10):
            app.page.key_down(key, repeat=True)
        app.page.key_up(key)
        state = app.question()
        check(state["open"], f"{key} held on cmdkeluar answered the question")
        check(app.running(), f"{key} held on cmdkeluar ended the page")
        app.key("Escape")
        app.wait_closed()
    check(app.value() == TEXTS["cmdjumat"], "the question, cancelled twice, "
                                            "changed the result box")


def page_failing_put(app, target):
    app.key("space")
    _check_box(app, REPORT, "Space on cmdsenin")
    app.key("Return")
    app.wait_ended("the error report")


# What Chromium reports ------------------------------------------------------

def _ax_in_order(app_or_page):
    """The accessibility tree's nodes that are not ignored, in reading order
    (depth first from the root), each with its parent and children."""
    page = getattr(app_or_page, "page", app_or_page)
    nodes = page.accessibility_tree()
    by_id = {n["nodeId"]: n for n in nodes}
    order = []

    def walk(node, parent):
        node["parent"] = parent
        node["children"] = [by_id[c] for c in node.get("childIds", [])
                            if c in by_id]
        if not node.get("ignored"):
            order.append(node)
        for child in node["children"]:
            walk(child, node)
    walk(next(n for n in nodes if n.get("parentId") is None), None)
    return order


def _text_of(node):
    """The text a screen reader reads inside a node."""
    if _value(node, "role") == "StaticText":
        return _value(node, "name")
    return " ".join(filter(None, (_text_of(c) for c in node["children"])))


def _value(node, field):
    return (node.get(field) or {}).get("value", "")


def _property(node, name):
    for prop in node.get("properties", []):
        if prop["name"] == name:
            return prop["value"].get("value")
    return None


def _within(node, role):
    while node is not None and _value(node, "role") != role:
        node = node["parent"]
    return node


def reads_page(app, target):
    """The heading as a heading, the prompt, the ten buttons with names,
    access keys and the two descriptions, the result box named Hasil with
    its value, all in the window's toolbar named by its labels; each new
    result told once through one live region; and the question as a modal
    alert dialog with its text."""
    app.click("cmdrabu")
    wait_for(lambda: app.value() == TEXTS["cmdrabu"], "the text of cmdrabu")
    nodes = _ax_in_order(app)
    root = nodes[0]
    # The tab's title, as Chromium gives it (it collapses the double space).
    check(" ".join(_value(root, "name").split()) == " ".join(CAPTION.split()),
          f"the page is named {_value(root, 'name')!r}")
    roles = {"LBLJADWAL": "heading", "Label1": "StaticText",
             "txthasil": "textbox"}
    wanted = [(roles.get(c, "button"), name, description, keys)
              for c, name, description, keys in READ_IN_ORDER]
    read = [(_value(n, "role"), _value(n, "name"), _value(n, "description"),
             _property(n, "keyshortcuts") or "")
            for n in nodes
            if _value(n, "role") in ("heading", "button", "textbox") or
            (_value(n, "role") == "StaticText" and
             _value(n["parent"], "role") == "paragraph" and
             not _within(n, "status"))]
    check(read == wanted, "the page reads, in order:\n  " +
          "\n  ".join(map(str, read)) + "\nnot\n  " +
          "\n  ".join(map(str, wanted)))
    window = [n for n in nodes if _value(n, "role") == "toolbar"]
    labels = " ".join(name for c, name, _, _ in READ_IN_ORDER
                      if c in LABELS)
    check(len(window) == 1 and _value(window[0], "name") == labels and
          all(_within(n, "toolbar") for n in nodes
              if _value(n, "role") in ("heading", "button", "textbox")
              and not _within(n, "alertdialog")),
          f"the window's controls are not one toolbar named {labels!r}: "
          f"{[_value(n, 'name') for n in window]}")
    heading = next(n for n in nodes if _value(n, "role") == "heading")
    check(_property(heading, "level") == 1, "the heading is not of level 1")
    box = next(n for n in nodes if _value(n, "role") == "textbox")
    check(_value(box, "value") == TEXTS["cmdrabu"],
          f"the result box's value reads {_value(box, 'value')!r}")

    # One live region, which tells each new text once.
    def news():
        nodes = _ax_in_order(app)
        regions = [n for n in nodes if _value(n, "role") == "status"]
        check(len(regions) == 1, f"{len(regions)} live regions, not one")
        check(_property(regions[0], "live") == "polite",
              f"the live region is {_property(regions[0], 'live')}")
        # Readers do not speak the space a news may end in.
        return [_value(n, "name").rstrip() for n in nodes
                if _value(n, "role") == "StaticText" and
                _within(n, "status") is regions[0]]
    for control in ("cmdsenin2", "cmdminggu"):
        app.click(control)
        wait_for(lambda: news() == [TEXTS[control].rstrip()],
                 f"the live region to tell the text of {control} once")

    app.click("cmdkeluar")
    app.question()
    dialog = [n for n in _ax_in_order(app)
              if _value(n, "role") == "alertdialog"]
    check(len(dialog) == 1, f"{len(dialog)} alert dialogs while the "
                            f"question is up")
    check(_value(dialog[0], "name") == QUESTION_TITLE and
          _value(dialog[0], "description").strip() ==
          QUESTION_PROMPT.strip() and _property(dialog[0], "modal"),
          f"the question reads as {_value(dialog[0], 'name')!r}, "
          f"{_value(dialog[0], 'description')!r}, modal "
          f"{_property(dialog[0], 'modal')}")
    app.key("Escape")
    app.wait_closed()


def console_and_requests(app, target):
    """No console error, no request beyond the site's own files, no cookie
    and no storage; and the Content-Security-Policy is in force: an inline
    script put into the page is refused."""
    for control in ("cmdsenin", "cmdkamis", "cmdrabu2"):
        app.click(control)
        app.expect_result(TEXTS[control], f"a click on {control}")
    app.key("alt+j")
    app.expect_result(TEXTS["cmdjumat"], "Alt+J")
    errors = app.page.console_errors()
    check(not errors, f"the console reports: {errors}")
    # (An icon the page draws from a data: address is no request.)
    foreign = [u for u in app.page.requested_urls()
               if not u.startswith((app.site.url, "data:"))]
    check(not foreign, f"the page asked for {foreign}")
    # The program comes in the page: nothing more is asked for it.
    program = [u for u in app.page.requested_urls()
               if u.endswith((".js", ".wasm"))]
    check(not program, f"the page asked for {program}")
    kept = app.page.evaluate(
        "[document.cookie, localStorage.length, sessionStorage.length]")
    check(kept == ["", 0, 0], f"the page keeps cookies or storage: {kept}")
    cookies = app.page.cookies()
    check(not cookies, f"the page set cookies: {cookies}")
    app.page.evaluate("""(() => {
        window.refused = 0;
        document.addEventListener('securitypolicyviolation',
                                  () => window.refused++);
        const script = document.createElement('script');
        script.textContent = 'window.injected = true';
        document.head.append(script);
    })()""")
    wait_for(lambda: app.page.evaluate("window.refused"),
             "the policy to refuse an inline script")
    check(not app.page.evaluate("window.injected === true"),
          "an inline script ran")


def closing_the_tab(app, target):
    """Closing the tab ends the program without asking, also with the
    question up."""
    app.click("cmdminggu")
    app.click("cmdkeluar")
    app.question()
    app.page.send("Page.close")
    wait_for(lambda: not [t for t in app.browser.send(
        "Target.getTargets")["targetInfos"]
        if t["targetId"] == app.page.target],
        "the tab to close")
    asked = app.page.events("Page.javascriptDialogOpening")
    check(not asked, f"closing the tab asked {asked}")


# Looks ------------------------------------------------------------------------

# The heading's width at 1 x, in Liberation Sans as on Qt; at another ratio
# this times the ratio: the text is drawn for the screen, not enlarged.
HEADING_WIDTH = 341
# Free of controls, where only the picture shows (as on the desktop).
PICTURE_ONLY = [(20, 292, 320, 38), (0, 90, 14, 240), (430, 0, 7, 333)]


def _scaled(box, scale):
    return tuple(round(v * scale) for v in box)


def _check_picture(shot, picture, scale, boxes, slack):
    expected = (round(-8 * scale), 0)
    for box in boxes:
        box = _scaled(box, scale)
        place, error = looks.best_placement(shot, picture, box, expected, 3)
        near = all(abs(p - e) <= slack for p, e in zip(place, expected))
        check(near and error < 8,
              f"at {scale} x in {box} the picture is best matched placed at "
              f"{place} (mean difference {error:.1f}), not at {expected}")


def looks_at_scale(app, target):
    """The window at its twip places at this device pixel ratio: the
    picture at (-8, 0) and through the transparent labels, the red heading
    and result, the controls' text crisp (the heading's width follows the
    ratio), blue beyond the picture when the page is larger."""
    scale = app.scale
    app.move_pointer_away()
    shot = app.screenshot()
    check((shot.width, shot.height) == _scaled(CLIENT_SIZE, scale),
          f"at {scale} x the screenshot is {shot.width} x {shot.height}")
    picture = looks.background(scale)
    _check_picture(shot, picture, scale, PICTURE_ONLY[:2], slack=1)
    for label, minimum in (("LBLJADWAL", 0.6), ("Label1", 0.5)):
        share = looks.picture_shows(shot, picture, _scaled(PLACES[label],
                                                           scale),
                                    (round(-8 * scale), 0))
        check(share >= minimum, f"only {share:.0%} of {label}'s box shows "
                                f"the picture: it is not transparent")
    heading = _scaled(PLACES["LBLJADWAL"], scale)
    reds = [(x, y) for x, y, p in shot.pixels(heading) if looks.is_red(p)]
    check(len(reds) >= 100 * scale * scale,
          f"the heading shows only {len(reds)} red pixels")
    width = max(x for x, _ in reds) - min(x for x, _ in reds) + 1
    expected = HEADING_WIDTH * scale
    check(abs(width - expected) <= (0 if scale == 1 else 0.03 * expected),
          f"at {scale} x the heading is {width} px wide, not {expected:.0f}")
    inside = _scaled((20, 228, 377, 57), scale)
    check(looks.count(shot, inside, looks.is_red) == 0,
          "the result box shows red before any button")
    app.click("cmdsenin")
    app.key("Tab")  # the focus off the box
    app.move_pointer_away()
    wait_for(lambda: looks.count(app.screenshot(), inside, looks.is_red) >=
             50 * scale, "red text in the result box")

    # A larger page: the window where it was, blue beyond the picture.
    app.page.send("Emulation.setDeviceMetricsOverride", {
        "width": 640, "height": 480, "deviceScaleFactor": scale,
        "mobile": False})
    app.move_pointer_away()
    shot = wait_for(lambda: (lambda s: s if s.width == round(640 * scale)
                             else None)(app.screenshot()),
                    "the larger page")
    for box in ((492, 0, 640 - 492, 480), (0, 375, 640, 480 - 375)):
        # From the first device pixel wholly beyond the picture's edge.
        left, top = (math.ceil(v * scale) for v in box[:2])
        box = (left, top, round((box[0] + box[2]) * scale) - left,
               round((box[1] + box[3]) * scale) - top)
        wrong = looks.count(shot, box, lambda p: p != looks.BLUE)
        check(wrong == 0, f"{wrong} pixels of {box}, beyond the picture, are "
                          f"not blue")
    _check_picture(shot, picture, scale, [(430, 300, 60, 70)], slack=1)


def markup_alone(app, target):
    """The page shows the finished window from its markup and styles
    alone: with the program (the page's end) still on its way, it looks as
    the running program does at its start (the focus on cmdsenin included); nothing
    moves or flashes when the program attaches to it."""
    app.move_pointer_away()
    running = app.screenshot()
    bare, release = _open_holding(app)
    try:
        bare.mouse("mouseMoved", 2, 330)
        shot = bare.screenshot()
    finally:
        release.set()
    box = (0, 0, running.width, running.height)
    same = looks.same_share(running, box, shot, box)
    check(same >= 0.999, f"without its program the page differs from the "
                         f"running program in {1 - same:.1%} of its pixels")


# The focus ---------------------------------------------------------------------

# The colours the page is seen in: the media features DevTools emulates.
COLOUR_MODES = [
    ("normal colours", []),
    ("forced colours", [{"name": "forced-colors", "value": "active"}]),
    ("forced colours, dark", [{"name": "forced-colors", "value": "active"},
                              {"name": "prefers-color-scheme",
                               "value": "dark"}]),
]
RING = 2  # the least width of the focus indicator, CSS pixels
RING_CONTRAST = 3


def _check_ring(mode, control, unfocused, focused, box):
    ring = looks.focus_ring(unfocused, focused, box)
    for side, found in ring.items():
        check(found is not None, f"in {mode} the focus on {control} shows "
                                 f"nothing on its {side} side")
        thickness, change, around = found
        check(thickness >= RING, f"in {mode} the focus on {control} is "
                                 f"{thickness} px thick on its {side} side")
        check(change >= RING_CONTRAST and around >= RING_CONTRAST,
              f"in {mode} the focus on {control}'s {side} side contrasts "
              f"{change:.1f}:1 with the same place unfocused and "
              f"{around:.1f}:1 with what is inside it")


def focus_visible(app, target):
    """A focus indicator at least 2 pixels thick, contrasting 3:1 with the
    same place unfocused and with what is beside it, on every control the
    focus reaches (the box and every button, the question's too), in normal
    and in forced colours; measured on screenshots."""
    for mode, features in COLOUR_MODES:
        app.page.send("Emulation.setEmulatedMedia", {"features": features})
        app.move_pointer_away()
        shots = {}
        for _ in TAB_CYCLE:
            app.key("Tab")
            shots[app.focused()] = app.screenshot()
        check(sorted(shots) == sorted(TAB_CYCLE),
              f"Tab reached only {sorted(shots)}")
        for number, control in enumerate(TAB_CYCLE):
            before = TAB_CYCLE[number - 1]
            _check_ring(mode, control, shots[before], shots[control],
                        PLACES[control])
        app.click("cmdkeluar")
        app.question()
        app.move_pointer_away()
        asked = {}
        for _ in range(2):
            asked[app.question()["focused"]] = (app.screenshot(),
                                                app.page.evaluate("""
                [...document.querySelectorAll('#box button')].map(b => {
                    const r = b.getBoundingClientRect();
                    return [r.x, r.y, r.width, r.height].map(Math.round);
                })"""))
            app.key("Tab")
        for number, button in enumerate(("OK", "Cancel")):
            other = ("Cancel", "OK")[number]
            _check_ring(mode, button, asked[other][0], asked[button][0],
                        tuple(asked[button][1][number]))
        app.key("Escape")
        app.wait_closed()


# When it cannot run -----------------------------------------------------------

# What the page says, in its language and in English, when the program
# cannot run.
CANNOT_START = ("Jadwal tidak dapat dimulai", "The timetable could not start")


# The page's parts that carry the program: its wasm in a data block, then
# its script.
WASM_START = b'<script type="application/octet-stream" id="jadwal-wasm">'


def _changed_page(change):
    """A change to the page's bytes, made in the site's copy."""
    def make(path):
        with open(path, "rb") as file:
            page = file.read()
        with open(path, "wb") as file:
            file.write(change(page))
    return make


def _wasm(page, keep):
    start = page.index(WASM_START) + len(WASM_START)
    end = page.index(b"</script>", start)
    return page[:start] + keep(page[start:end]) + page[end:]


# The wasm cut to half its bytes (its base64 cut on a group of four).
_cut = _changed_page(lambda page: _wasm(
    page, lambda data: data[:len(data) // 8 * 4]))
_empty = _changed_page(lambda page: _wasm(page, lambda data: b""))
# The page ends before its program, as a connection cut short leaves it.
_no_end = _changed_page(lambda page: page[:page.index(WASM_START)])
# One letter of the program's script changed: its hash no longer the
# policy's.
_refused = _changed_page(lambda page: page.replace(
    b"window.jadwalProgram = true", b"window.jadwalProgram = !0;;", 1))

# How the site reaches the browser: a change to its folder, scripts off,
# and a browser without WebAssembly (as one whose hardened mode turns it
# off).
NO_WASM = "delete window.WebAssembly;"
BROKEN = [
    ("the wasm cut short", {"index.html": _cut}, False, None),
    ("the wasm empty", {"index.html": _empty}, False, None),
    ("the page cut short before its program", {"index.html": _no_end}, False,
     None),
    ("the program's script refused by the policy", {"index.html": _refused},
     False, None),
    ("scripts off", {}, True, None),
    ("a browser without WebAssembly", {}, False, NO_WASM),
]


def _notice(page):
    """The notice as shown: its text, whether its middle is on top, where
    the focus is, and the window's controls still offered."""
    return page.evaluate("""(() => {
        const shown = [...document.querySelectorAll('.trouble')]
            .filter(e => e.getClientRects().length);
        const notice = shown[0];
        if (!notice) return null;
        const r = notice.getBoundingClientRect();
        const top = document.elementFromPoint(r.x + r.width / 2,
                                              r.y + r.height / 2);
        return {text: notice.innerText,
                inside: r.x >= 0 && r.y >= 0 && r.right <= innerWidth,
                onTop: notice.contains(top),
                inert: [...""" + CONTROLS + """]
                    .every(e => e.closest('[inert]')),
                dimmed: getComputedStyle(document.getElementById('Form1'))
                    .opacity};
    })()""")


def cannot_start(app, target):
    """Whatever keeps the program from running (its wasm cut short or
    empty, the page ending before its program, the program's script refused
    by the policy, scripts off, no WebAssembly), the page says so within
    seconds, in plain text that a
    screen reader reads, over a dimmed window that no longer looks like the
    working one."""
    app.move_pointer_away()
    running = app.screenshot()
    whole = (0, 0, running.width, running.height)
    for number, (case, changes, scripts_off, first_script) in enumerate(
            BROKEN):
        folder = os.path.join(app.workdir, f"site-{number}")
        shutil.copytree(app.site.folder, folder)
        for name, change in changes.items():
            change(os.path.join(folder, name))
        with Site(folder) as site:
            page = app.browser.open("about:blank", *app.size,
                                    network_only=True)
            if scripts_off:
                page.send("Emulation.setScriptExecutionDisabled",
                          {"value": True})
            if first_script:
                page.send("Page.addScriptToEvaluateOnNewDocument",
                          {"source": first_script})
            page.navigate(site.url)
            notice = wait_for(lambda: _notice(page),
                              f"the page to say, with {case}, that the "
                              f"program cannot run", 5)
            for words in CANNOT_START:
                check(words in notice["text"], f"with {case} the notice "
                                               f"reads {notice['text']!r}")
            check(notice["inside"] and notice["onTop"],
                  f"with {case} the notice is not wholly shown: {notice}")
            check(float(notice["dimmed"]) < 1,
                  f"with {case} the window is not dimmed")
            check(scripts_off or notice["inert"],
                  f"with {case} the window's controls are still offered")
            page.mouse("mouseMoved", 2, 330)
            same = looks.same_share(running, whole, page.screenshot(), whole)
            check(same < 0.8, f"with {case} the page looks like the working "
                              f"window ({same:.0%} of its pixels the same)")
            # What a screen reader is given: the notice's text, and with
            # scripts off the focus on it, where reading starts.
            nodes = _ax_in_order(page)
            alerts = [n for n in nodes if _value(n, "role") == "alert"]
            check(len(alerts) == 1 and CANNOT_START[0] in _text_of(
                alerts[0]), f"with {case} a screen reader is not given the "
                            f"notice as one alert ({len(alerts)} alerts)")
            if scripts_off:
                focused = [n for n in nodes if _property(n, "focused") and
                           _value(n, "role") != "RootWebArea"]
                check(focused == alerts, f"with {case} the focus is on "
                                         f"{[_text_of(n) for n in focused]}")
            page.send("Page.close")



def _open_holding(app, first_script=None):
    """A tab of its own, its requests not answered by the site's worker,
    opening the site with the page's end, which holds the program, held
    back by the server (first_script run in every new document first);
    returns the tab once the window has painted, and the event that lets
    the rest come."""
    release = app.site.hold_page(WASM_START)
    return _open_fresh(app, first_script), release


def _open_fresh(app, first_script=None):
    """A tab of its own, its requests not answered by the site's worker,
    starting to open the site (first_script run in every new document
    first); returns the tab once the page has painted."""
    page = app.browser.open("about:blank", *app.size, network_only=True)
    if first_script:
        page.send("Page.addScriptToEvaluateOnNewDocument",
                  {"source": first_script})
    page.post("Page.navigate", {"url": app.site.url})
    wait_for(lambda: page.evaluate(
        "performance.getEntriesByName('first-contentful-paint').length"),
        "the page's first paint")
    return page


def _page_time_passes(app, page, milliseconds):
    """The page's own clock (its timers) moved on, with its requests still
    where they were."""
    mark = len(page.events())
    page.send("Emulation.setVirtualTimePolicy",
              {"policy": "advance", "budget": milliseconds})
    app.browser.wait_event("Emulation.virtualTimeBudgetExpired",
                           page.session, after=mark, timeout=30)


def slow_link(app, target):
    """On a link so slow that the program (the page's end) takes half a
    minute, the page says nothing of failing; a minute on, it says it could
    not start; when the program comes after all, the notice goes and the
    window answers."""
    page, release = _open_holding(app)
    _page_time_passes(app, page, 30_000)
    check(not _notice(page), "half a minute into the load the page says it "
                             "cannot run")
    _page_time_passes(app, page, 31_000)
    check(_notice(page), "a minute into the load the page still looks as if "
                         "it will run")
    release.set()
    # The page's clock runs on by itself again.
    page.send("Emulation.setVirtualTimePolicy", {"policy": "advance"})
    app.page = page
    wait_ready(page, "the program, come late, to be ready")
    wait_for(lambda: not _notice(page), "the notice to go")
    app.click("cmdsabtu")
    app.expect_result(TEXTS["cmdsabtu"], "a click once the program came")


def _cancel_then_press(app):
    """The question the early presses asked, cancelled; then a press made
    once the program is there is answered, and the early press on cmdkeluar
    asks no second time."""
    app.key("Escape")
    app.wait_closed()
    app.click("cmdsenin")
    wait_for(lambda: app.value() == TEXTS["cmdsenin"], "a press once ready")
    check(not app.question_shown(), "the early press on cmdkeluar asked "
                                    "twice")

def press_before_ready(app, target):
    """Presses made once the page shows but before the program is there
    (its wasm's compiling held back) are answered once it is, each once: a
    day's text, then one question."""
    page = _open_fresh(app, first_script="""
        const instantiate = WebAssembly.instantiate;
        WebAssembly.instantiate = (...args) => new Promise(resolve => {
            window.releaseProgram =
                () => resolve(instantiate.apply(WebAssembly, args));
        });""")
    wait_for(lambda: page.evaluate("typeof window.releaseProgram"
                                   " === 'function'"),
             "the program's wasm to be asked to compile")
    for control in ("cmdrabu", "cmdkeluar"):
        page.click(*app.at(control))
    shown = page.evaluate("[document.getElementById('txthasil').value, "
                          "document.getElementById('box').open]")
    check(shown == ["", False], f"the presses were answered before the "
                                f"program was there: {shown}")
    page.evaluate("window.releaseProgram()")
    app.page = page
    state = app.question()
    check(app.value() == TEXTS["cmdrabu"], f"the early press on cmdrabu "
                                           f"gave {describe(app.value())}")
    check(state["text"] == QUESTION_PROMPT, f"the box says {state['text']!r}")
    _cancel_then_press(app)


def starts_without_the_base64_decoder(app, target):
    """A browser without Uint8Array.fromBase64 (older than 2025) gets the
    program's bytes from the page all the same."""
    page = _open_fresh(app, first_script="delete Uint8Array.fromBase64;")
    wait_ready(page, "the page to be ready without the decoder")
    app.page = page
    app.click("cmdkamis")
    app.expect_result(TEXTS["cmdkamis"], "a click on cmdkamis")


def press_before_script(app, target):
    """Presses made once the window has painted but before the program's
    script has run (the end of the page, which holds the program, held
    back by the server) are kept by the page and answered once the program
    is there, each once and in their order: a click, Alt+J, then a click
    that asks the question."""
    # Every text the result box is given, in turn.
    page, release = _open_holding(app, first_script="""
        window.given = [];
        const value = Object.getOwnPropertyDescriptor(
            HTMLInputElement.prototype, 'value');
        Object.defineProperty(HTMLInputElement.prototype, 'value', {
            get() { return value.get.call(this); },
            set(text) { window.given.push(text); value.set.call(this, text); },
        });""")
    try:
        page.click(*app.at("cmdrabu"))
        page.key("alt+j")
        page.click(*app.at("cmdkeluar"))
        shown = page.evaluate(
            "[window.given, document.getElementById('box').open, "
            "document.documentElement.classList.contains('ready')]")
        check(shown == [[], False, False],
              f"the presses were answered before the script ran: {shown}")
    finally:
        release.set()
    app.page = page
    state = app.question()
    given = page.evaluate("window.given")
    expected = [TEXTS["cmdrabu"], TEXTS["cmdjumat"]]
    check(given == expected, f"the early presses gave "
                             f"{[describe(t) for t in given]}, not "
                             f"{[describe(t) for t in expected]}")
    check(state["text"] == QUESTION_PROMPT, f"the box says {state['text']!r}")
    _cancel_then_press(app)
    errors = page.console_errors()
    check(not errors, f"the console reports: {errors}")


# Presses made while the program is on its way, and what they leave once the
# program is there: the text in the result box, the question up or not, the
# focus, whether the page ended. ("click", control) is a click at its place;
# anything else is a key.
EARLY_PRESSES = [
    ("KELUAR, Esc, SENIN", [("click", "cmdkeluar"), "Escape",
                            ("click", "cmdsenin")],
     TEXTS["cmdsenin"], False, "cmdsenin", True),
    ("KELUAR, Tab and Space on Cancel, Alt+R",
     [("click", "cmdkeluar"), "Tab", "space", "alt+r"],
     TEXTS["cmdrabu"], False, "cmdkeluar", True),
    ("KELUAR, Esc, KELUAR again", [("click", "cmdkeluar"), "Escape",
                                   ("click", "cmdkeluar")],
     "", True, "OK", True),
    ("Tab, Tab, Enter", ["Tab", "Tab", "Return"], TEXTS["cmdrabu"], False,
     "cmdrabu", True),
    ("JUM'AT, KELUAR, Enter on OK", [("click", "cmdjumat"),
                                     ("click", "cmdkeluar"), "Return"],
     None, False, None, False),
]


def early_presses_in_order(app, target):
    """Every press made before the program is there is answered once it
    is, in order, as if made then: also the keys meant for the question an
    earlier press asks (Esc, Tab, Space and Enter on its Cancel and OK)."""
    for case, presses, text, asking, focus, running in EARLY_PRESSES:
        page, release = _open_holding(app)
        try:
            for press in presses:
                if isinstance(press, tuple):
                    page.click(*app.at(press[1]))
                else:
                    page.key(press)
        finally:
            release.set()
        app.page = page
        if not running:
            app.wait_ended(f"{case}, made before the program came")
            continue
        wait_ready(page, f"the program to come after {case}")
        if asking:
            state = app.question()
            check(state["focused"] == focus, f"after {case} the question's "
                                             f"focus is on {state['focused']}")
        else:
            wait_for(lambda: app.value() == text and app.focused() == focus,
                     f"after {case} {describe(text)} and the focus on "
                     f"{focus}, not {describe(app.value())} with the focus "
                     f"on {app.focused()}", 5)
            check(not app.question_shown(), f"after {case} the question is "
                                            f"up")
        check(app.value() == text, f"after {case} the result box holds "
                                   f"{describe(app.value())}")
        page.send("Page.close")


# Undo and redo in the result box after the program has put a text: each
# case's steps ("click", a control; "type", text; keys otherwise) and the
# text it ends with. Redo and undo also come as Chromium's editing commands
# with a key, as a menu or a platform's key bindings give them.
UNDO_CASES = [
    ("SENIN; Ctrl+A, Backspace; RABU; Ctrl+Z",
     [("click", "cmdsenin"), ("click", "txthasil"), "ctrl+a", "BackSpace",
      ("click", "cmdrabu"), ("click", "txthasil"), "ctrl+z"],
     TEXTS["cmdrabu"]),
    ("hello; SELASA; Ctrl+Z, Ctrl+Y",
     [("click", "txthasil"), ("type", "hello"), ("click", "cmdselasa"),
      ("click", "txthasil"), "ctrl+z", "ctrl+y"],
     TEXTS["cmdselasa"]),
    ("hello; Alt+R in the box; Ctrl+Z",
     [("click", "txthasil"), ("type", "hello"), "alt+r", "ctrl+z"],
     TEXTS["cmdrabu"]),
    ("KAMIS; End, typing; Ctrl+Z",
     [("click", "cmdkamis"), ("click", "txthasil"), "End",
      ("type", " + tugas"), "ctrl+z"],
     TEXTS["cmdkamis"]),
    ("KAMIS; End, typing; Ctrl+Z twice, then Ctrl+Shift+Z",
     [("click", "cmdkamis"), ("click", "txthasil"), "End",
      ("type", " + tugas"), "ctrl+z", "ctrl+z", "ctrl+shift+z"],
     TEXTS["cmdkamis"] + " + tugas"),
    ("SENIN; End, Backspace four times, typing; Ctrl+Z, Ctrl+Y",
     [("click", "cmdsenin"), ("click", "txthasil"), "End", "BackSpace",
      "BackSpace", "BackSpace", "BackSpace", ("type", "306"), "ctrl+z",
      "ctrl+y"],
     TEXTS["cmdsenin"][:-4] + "306"),
    ("KAMIS; End, typing, Backspace; Ctrl+Z",
     [("click", "cmdkamis"), ("click", "txthasil"), "End",
      ("type", " + tugas"), "BackSpace", "BackSpace", "ctrl+z"],
     TEXTS["cmdkamis"]),
    ("hello; MINGGU; undo and redo as editing commands, focus on the box",
     [("click", "txthasil"), ("type", "hello"), ("click", "cmdminggu"),
      ("click", "txthasil"), ("command", "undo"), ("command", "redo"),
      ("command", "undo")],
     TEXTS["cmdminggu"]),
    ("hello; MINGGU; undo as an editing command, focus on the button",
     [("click", "txthasil"), ("type", "hello"), ("click", "cmdminggu"),
      ("command", "undo")],
     TEXTS["cmdminggu"]),
]


def _step(app, step):
    if isinstance(step, str):
        app.key(step)
    elif step[0] == "click":
        app.click(step[1])
    elif step[0] == "type":
        app.type(step[1])
    else:
        app.page.send("Input.dispatchKeyEvent", {
            "type": "rawKeyDown", "key": "z", "code": "KeyZ",
            "windowsVirtualKeyCode": 90, "modifiers": 2,
            "commands": [step[1]]})
        app.page.key_up("ctrl+z")


def undo_keeps_whole_texts(app, target):
    """After the program has put a text, the browser's undo and redo in
    the box give back a whole text it held, never two spliced; a put
    starts afresh, as on the desktop."""
    for case, steps, expected in UNDO_CASES:
        app.page.navigate(app.site.url)
        wait_ready(app.page, "the page to be ready again")
        for step in steps:
            _step(app, step)
        check(app.value() == expected, f"{case}: the box holds "
                                       f"{describe(app.value())}, not "
                                       f"{describe(expected)}")


def offline(app, target):
    """After the first visit the site works with the network gone: the
    server stopped, a reload shows the window and answers presses."""
    app.click("cmdkamis")
    wait_for(lambda: app.page.evaluate(
        "navigator.serviceWorker.getRegistration().then("
        "r => !!(r && r.active))", await_promise=True),
        "the site's service worker to be active", 15)
    app.site.close()
    page = app.page
    page.reload()
    wait_ready(page, "the page, reloaded offline, to be ready")
    check(app.value() == "", f"the reloaded page's result box holds "
                             f"{describe(app.value())}")
    for control in ("cmdsabtu", "cmdsenin2"):
        app.click(control)
        app.expect_result(TEXTS[control], f"a click on {control} offline")
    app.click("cmdkeluar")
    _check_box(app, QUESTION, "a click on cmdkeluar offline")
    app.key("Escape")
    app.wait_closed()


def installable(app, target):
    """Chromium finds the site installable as an app: its manifest, icons
    and worker as it asks them."""
    wait_for(lambda: app.page.evaluate(
        "navigator.serviceWorker.getRegistration().then("
        "r => !!(r && r.active))", await_promise=True),
        "the site's service worker to be active", 15)
    errors = app.page.send("Page.getInstallabilityErrors")[
        "installabilityErrors"]
    check(not errors, f"Chromium finds the site not installable: {errors}")
    manifest = app.page.send("Page.getAppManifest")
    check(not manifest.get("errors"), f"the manifest has errors: "
                                      f"{manifest.get('errors')}")


# The site's text files, which a server may send gzipped.
TEXT_FILES = (".html", ".css", ".js", ".wasm", ".svg", ".webmanifest")


def precompressed(app, target):
    """Beside each text file of the site its gzipped copy, holding that
    file; served as nginx's gzip_static serves them, the page comes in
    those copies, works, and its service worker, which checks each file it
    keeps against this release's hash, installs."""
    folder = app.target.programs["jadwal"]
    names = sorted(os.listdir(folder))
    for name in names:
        if not name.endswith(TEXT_FILES):
            continue
        check(name + ".gz" in names, f"the site has no {name}.gz")
        with open(os.path.join(folder, name), "rb") as plain, \
                gzip.open(os.path.join(folder, name + ".gz")) as packed:
            check(packed.read() == plain.read(),
                  f"{name}.gz does not hold {name}")
    with Site(folder, precompressed=True) as site:
        page = app.browser.open(site.url, *app.size)
        app.page = page
        wait_ready(page, "the page from the gzipped files to be ready")
        app.click("cmdrabu2")
        app.expect_result(TEXTS["cmdrabu2"], "a click on cmdrabu2")
        wait_for(lambda: page.evaluate(
            "navigator.serviceWorker.getRegistration().then("
            "r => !!(r && r.active))", await_promise=True),
            "the site's service worker to be active", 15)
        sent = {e["response"]["url"].rsplit("/", 1)[-1] or "index.html":
                {k.lower(): v for k, v in e["response"]["headers"].items()
                 }.get("content-encoding", "")
                for e in page.events("Network.responseReceived")}
        plain = [name for name, encoding in sent.items()
                 if name.endswith(TEXT_FILES) and encoding != "gzip"]
        check(sent and not plain, f"sent not gzipped: {plain} of {sent}")
        errors = page.console_errors()
        check(not errors, f"the console reports: {errors}")


PHONE = (360, 740)  # CSS pixels, upright, at a device pixel ratio of 3
TARGET = 24  # the least touch target, CSS pixels a side


def phone(app, target):
    """On a phone's screen the window takes its narrow arrangement: all of
    it shown without sideways scrolling, every text whole, every button a
    target of at least 24 x 24, the result box above where an on-screen
    keyboard comes; and everything answers taps."""
    page = app.browser.open(app.site.url, *PHONE, 3, mobile=True)
    app.page = page
    app.places = NARROW_PLACES
    wait_ready(page, "the phone's page to be ready")
    shown = page.evaluate("""(() => {
        const d = document.documentElement;
        const boxes = Object.fromEntries(
            [...""" + CONTROLS + """].map(e => {
                const r = e.getBoundingClientRect();
                return [e.id, {box: [r.x, r.y, r.width, r.height],
                               cut: e.scrollWidth > e.clientWidth + 1 ||
                                    e.scrollHeight > e.clientHeight + 1}];
            }));
        return {width: innerWidth, scroll: d.scrollWidth, boxes: boxes};
    })()""")
    check(shown["width"] == PHONE[0] and shown["scroll"] <= PHONE[0],
          f"on the phone the page is {shown['width']} CSS pixels across and "
          f"scrolls to {shown['scroll']}")
    for control, seen in shown["boxes"].items():
        left, top, width, height = seen["box"]
        check([left, top, width, height] == list(NARROW_PLACES[control]),
              f"on the phone {control} is at {seen['box']}, not "
              f"{NARROW_PLACES[control]}")
        check(not seen["cut"], f"on the phone {control}'s text is cut")
        if control in BUTTONS:
            check(width >= TARGET and height >= TARGET,
                  f"{control} is a {width} x {height} target")
    bottom = NARROW_PLACES["txthasil"][1] + NARROW_PLACES["txthasil"][3]
    check(bottom <= PHONE[1] // 2, "the result box lies where an on-screen "
                                   "keyboard would cover it")
    check(NARROW_CLIENT_SIZE[0] <= PHONE[0], "the arrangement is wider than "
                                             "the phone")

    for control in DAYS:
        app.tap(control)
        wait_for(lambda: app.value() == TEXTS[control],
                 f"the text of {control} after a tap on it")
        fits = page.evaluate("(() => { const e = document.getElementById("
                             "'txthasil'); return e.scrollWidth <= "
                             "e.clientWidth; })()")
        check(fits, f"the text of {control} does not fit the result box")
    app.tap("cmdkeluar")
    _check_box(app, QUESTION, "a tap on cmdkeluar")
    page.tap(*_box_button(app, 1))
    app.wait_closed()
    check(app.value() == TEXTS[DAYS[-1]], "Cancel changed the result box")
    app.tap("cmdkeluar")
    app.question()
    page.tap(*_box_button(app, 0))
    app.wait_ended("a tap on OK")


# Text sizes and widths a user reads the page at: the viewport (CSS
# pixels), the profile's settings, the browser's text size (its default
# font size, 16 pixels unless changed) and whether the page may then scroll
# sideways.
MINIMUM_24 = {"webkit": {"webprefs": {"minimum_font_size": 24}}}
TEXT_SIZES = [
    ("320 pixels across", (320, 568), None, None, False),
    ("a minimum font size of 24 px, 1280 pixels across", (1280, 720),
     MINIMUM_24, None, False),
    ("a minimum font size of 24 px, the window's size", CLIENT_SIZE,
     MINIMUM_24, None, True),
    ("a minimum font size of 24 px on a phone", PHONE, MINIMUM_24, None,
     True),
    ("text at 200 %, 1280 pixels across", (1280, 720), None, 32, False),
    ("text at 200 %, the window's size", CLIENT_SIZE, None, 32, True),
    ("text at 200 %, 320 pixels across", (320, 568), None, 32, True),
]
# Where the window is drawn with two controls overlapping by a pixel.
OVERLAPPING = {("cmdsenin", "cmdsenin2"), ("cmdrabu", "cmdrabu2")}

# Every text shown in an element (the window's labels and captions, or the
# box's), each line's box, the element's, and what lies on top at the
# middle of each line; the controls' boxes; the page's width.
_TEXT_BOXES = """((selector) => {
    const box = r => [r.left, r.top, r.right, r.bottom];
    const scrolled = [scrollX, scrollY];
    const texts = [...document.querySelectorAll(selector)].map(e => {
        // In view, as a reader scrolls to it.
        e.scrollIntoView({block: 'nearest', inline: 'nearest'});
        // The text as drawn: to its last letter, not a space after it.
        const range = document.createRange();
        range.selectNodeContents(e);
        const walker = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
        for (let node; (node = walker.nextNode());) {
            const last = node.data.trimEnd().length;
            if (last) range.setEnd(node, last);
        }
        const lines = [...range.getClientRects()].filter(r => r.width > 0);
        const style = getComputedStyle(e);
        const r = e.getBoundingClientRect();
        const inner = [r.left + parseFloat(style.borderLeftWidth),
                       r.top + parseFloat(style.borderTopWidth),
                       r.right - parseFloat(style.borderRightWidth),
                       r.bottom - parseFloat(style.borderBottomWidth)];
        return {id: e.id || e.textContent, text: e.textContent,
                inner: inner, lines: lines.map(box),
                covered: lines.filter(l => {
                    const top = document.elementFromPoint(
                        l.left + l.width / 2, l.top + l.height / 2);
                    return !top || !(e.contains(top) || top.contains(e));
                }).length,
                size: parseFloat(style.fontSize)};
    });
    scrollTo(...scrolled);
    const page = r => [r.left + scrollX, r.top + scrollY,
                       r.right + scrollX, r.bottom + scrollY];
    const controls = Object.fromEntries(
        [...""" + CONTROLS + """].map(
            e => [e.id, page(e.getBoundingClientRect())]));
    return {texts: texts, controls: controls, width: innerWidth,
            scroll: document.documentElement.scrollWidth};
})"""


def _check_texts(case, shown, smallest):
    for text in shown["texts"]:
        left, top, right, bottom = text["inner"]
        outside = [line for line in text["lines"]
                   if line[0] < left - 0.5 or line[1] < top - 0.5 or
                   line[2] > right + 0.5 or line[3] > bottom + 0.5]
        check(not outside, f"with {case} the text {text['text']!r} is cut "
                           f"or spills from its box {text['inner']}: "
                           f"{outside}")
        check(not text["covered"], f"with {case} {text['text']!r} is "
                                   f"covered")
        check(text["size"] >= smallest, f"with {case} {text['text']!r} is "
                                        f"{text['size']} px high")


def _as_box(place):
    left, top, width, height = place
    return [left, top, left + width, top + height]


def _scrolled_to(page, box):
    """The middle of a box on the page (page coordinates), in the viewport
    once the wheel has scrolled it into view."""
    x, y = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    width, height, left, top = page.evaluate(
        "[innerWidth, innerHeight, scrollX, scrollY]")
    if not (left <= x < left + width and top <= y < top + height):
        page.mouse("mouseMoved", 1, 1)
        page.send("Input.dispatchMouseEvent", {
            "type": "mouseWheel", "x": 1, "y": 1,
            "deltaX": x - left - width / 2, "deltaY": y - top - height / 2})
        wait_for(lambda: page.evaluate("[scrollX, scrollY]") != [left, top],
                 "the page to scroll")
        left, top = page.evaluate("[scrollX, scrollY]")
    return x - left, y - top


def any_text_size(app, target):
    """At 320 pixels across nothing is cut and nothing needs sideways
    scrolling; with a minimum font size of 24 px or text at 200 %, no
    heading, prompt or caption (the question's too) is cut, spills from its
    control or is covered, the controls grown with their text rather than
    over each other; and the page still answers."""
    for case, size, preferences, font_size, sideways in TEXT_SIZES:
        with Chromium(preferences) as browser:
            page = browser.open("about:blank", *size)
            if font_size:
                page.send("Page.setFontSizes",
                          {"fontSizes": {"standard": font_size}})
            page.navigate(app.site.url)
            wait_ready(page, f"the page to be ready with {case}")
            page.mouse("mouseMoved", 0, 0)
            shown = page.evaluate(_TEXT_BOXES + "('#Form1 > h1, #Form1 > p, "
                                                "#Form1 > button')")
            smallest = 24 if preferences else 2 * 11 if font_size else 11
            _check_texts(case, shown, smallest)
            check(sideways or shown["scroll"] <= shown["width"],
                  f"with {case} the page scrolls sideways: "
                  f"{shown['scroll']} pixels wide")
            boxes = shown["controls"]
            if size[0] < NARROW_CLIENT_SIZE[0] and not (preferences or
                                                        font_size):
                # At the text size it was drawn for, the arrangement
                # exactly as described.
                wrong = {c: boxes[c] for c in NARROWEST_PLACES
                         if c != "Image1" and _as_box(NARROWEST_PLACES[c]) !=
                         boxes[c]}
                check(not wrong, f"with {case} controls not at their "
                                 f"places: {wrong}")
            for a in boxes:
                check(boxes[a][0] >= 0 and boxes[a][1] >= 0,
                      f"with {case} {a} is beyond the page: {boxes[a]}")
                for b in boxes:
                    if a >= b:
                        continue
                    across = min(boxes[a][2], boxes[b][2]) - max(
                        boxes[a][0], boxes[b][0])
                    down = min(boxes[a][3], boxes[b][3]) - max(
                        boxes[a][1], boxes[b][1])
                    allowed = 1 if tuple(sorted((a, b))) in OVERLAPPING \
                        else 0
                    check(min(across, down) <= allowed,
                          f"with {case} {a} and {b} overlap: {boxes[a]}, "
                          f"{boxes[b]}")
            # Pressed where it now is, it answers; the question is whole.
            page.click(*_scrolled_to(page, boxes["cmdrabu2"]))
            wait_for(lambda: page.evaluate(
                "document.getElementById('txthasil').value") ==
                TEXTS["cmdrabu2"], f"a click on cmdrabu2 with {case}")
            page.click(*_scrolled_to(page, boxes["cmdkeluar"]))
            wait_for(lambda: page.evaluate(
                "document.getElementById('box').open"),
                f"the question with {case}")
            asked = page.evaluate(_TEXT_BOXES + "('#box-title, #box-text, "
                                                "#box button')")
            _check_texts(case + ", the question", asked,
                         24 if preferences else 12)
            page.key("Escape")


# The targets of the browser build: Chromium's "web" and Firefox's.
BROWSERS = ("web", "firefox")
CHROMIUM = ("web",)

# group, name, steps, the browsers they run in: what only Chromium's
# protocol reaches (its accessibility tree, requests held back or refused,
# its installability, emulated metrics and media, a profile's settings,
# editing commands, a paste in one piece) is Chromium's.
SCENARIOS = [
    ("start", "title, size, language and the focus on cmdsenin", page_start,
     BROWSERS),
    ("start", "taps on the buttons", taps, BROWSERS),
    ("looks", "the markup alone shows the window", markup_alone, CHROMIUM),
    ("start", "presses before the program arrives are answered once",
     press_before_ready, CHROMIUM),
    ("start", "presses before the script has run are answered once, in order",
     press_before_script, CHROMIUM),
    ("start", "a browser without the base64 decoder starts",
     starts_without_the_base64_decoder, CHROMIUM),
    ("failing", "says so when it cannot run", cannot_start, CHROMIUM),
    ("failing", "a slow link: no notice, then one that goes when it comes",
     slow_link, CHROMIUM),
    ("start", "presses before the program, the question's too, in order",
     early_presses_in_order, CHROMIUM),
    ("undo", "undo and redo give back whole texts", undo_keeps_whole_texts,
     CHROMIUM),
    ("focus", "the focus seen in normal and forced colours", focus_visible,
     CHROMIUM),
    ("focus", "clicks beside the controls keep the focus",
     focus_kept_on_the_window, BROWSERS),
    ("paste", "100,000 characters kept whole", page_long_paste, CHROMIUM),
    ("paste", "a long text shown from its start", long_text_from_its_start,
     BROWSERS),
    ("question", "the in-page question, OK by Enter ends",
     page_question_then_ok, BROWSERS),
    ("question", "the question cancelled, modal, OK by a click ends",
     page_question_cancelled, BROWSERS),
    ("question", "Enter and Space held on cmdkeluar answer nothing",
     page_held_keys_on_keluar, BROWSERS),
    ("reader", "the accessibility tree, the live region and the question",
     reads_page, CHROMIUM),
    ("safe", "no console error, no other origin, the policy in force",
     console_and_requests, BROWSERS),
    ("question", "closing the tab ends it without asking", closing_the_tab,
     CHROMIUM),
    ("offline", "a reload with the network gone shows and works", offline,
     BROWSERS),
    ("offline", "installable as an app", installable, CHROMIUM),
    ("offline", "the gzipped copies beside the files, served as they are",
     precompressed, CHROMIUM),
    ("phone", "a phone: the narrow arrangement, by taps", phone, BROWSERS),
    ("sizes", "at 320 pixels and with large text nothing is cut",
     any_text_size, CHROMIUM),
]
