"""The screen-reader scenarios: what a reader must get from the window, in
reading order, and the news of each put; read over MSAA on Win32 and over
AT-SPI on Qt (harness.screen_reader).
"""

from harness.app import check
from harness.desktop import wait_for
from harness.expected import (CAPTION, PLACES, QUESTION_PROMPT, QUESTION_TITLE,
                              TEXTS)

# What a screen reader finds in the main window, in reading order: the
# control, its name, description and access key. The two "Jam ke 2" buttons
# keep their shown name (speech input says what it sees) and are told apart
# by their descriptions.
READ_IN_ORDER = [
    ("LBLJADWAL", "JADWAL PERKULIAHAN KELAS 12.3A.31 SEMESTER 3", "", ""),
    ("Label1", "Silahkan Pilih Hari", "", ""),
    ("cmdsenin", "SENIN", "", "Alt+S"),
    ("cmdsenin2", "Jam ke 2", "SENIN, jam ke 2", ""),
    ("cmdselasa", "SELASA", "", "Alt+S"),
    ("cmdrabu", "RABU", "", "Alt+R"),
    ("cmdrabu2", "Jam ke 2", "RABU, jam ke 2", ""),
    ("cmdkamis", "KAMIS", "", "Alt+K"),
    ("cmdjumat", "JUM'AT", "", "Alt+J"),
    ("cmdsabtu", "SABTU", "", "Alt+S"),
    ("cmdminggu", "MINGGU", "", "Alt+M"),
    ("txthasil", "Hasil", "", ""),
    ("cmdkeluar", "KELUAR", "", "Alt+K"),
]
LABELS = ("LBLJADWAL", "Label1")

# Where the toolkits rightly differ: roles and states are checked only where
# the program sets them. On Win32 it answers for the painted labels itself
# (static text, read-only); Wine gives its standard controls the role client.
# On Qt it makes the top-level a frame; the widgets' roles are Qt's own; and
# it tells each put as a notification, read last, with the text put.
ROLE_STATIC_TEXT = "41"
STATE_READ_ONLY = 0x40
PROGRAM_SETS = {
    "wine": {"window": None, "label": ROLE_STATIC_TEXT,
             "label_read_only": lambda state: int(state) & STATE_READ_ONLY,
             "news": None},
    "qt": {"window": "frame", "label": None, "label_read_only": None,
           "news": "notification"},
}


# The steps -----------------------------------------------------------------

def reads_window(app, target):
    """Everything in the window, in reading order, with names, descriptions
    and access keys; the labels where they are drawn, at any scale, and
    found there by a hit test; the result box's text; the exit question."""
    reader = target.screen_reader()
    sets = PROGRAM_SETS[target.name]
    app.click("cmdkamis")
    app.expect_result(TEXTS["cmdkamis"], "a click on cmdkamis")
    reading = wait_for(lambda: reader.read(CAPTION),
                       "the screen reader to read the window", 30)
    check(reading.name == CAPTION, f"the window is read as {reading.name!r}")
    if sets["window"]:
        check(reading.role == sets["window"],
              f"the window's role is {reading.role!r}, not "
              f"{sets['window']!r}")
    children = reading.children
    if sets["news"] and children:
        news, children = children[-1], children[:-1]
        check(news.role == sets["news"] and news.name == TEXTS["cmdkamis"],
              f"the news of the put reads {news.role} {news.name!r}")
    names = [c.name for c in children]
    check(names == [name for _, name, _, _ in READ_IN_ORDER],
          f"the window reads, in order, {names}")

    left, top = reading.client[:2]
    for (control, name, description, shortcut), child in zip(
            READ_IN_ORDER, children):
        check(child.description == description,
              f"{control} is described {child.description!r}, not "
              f"{description!r}")
        check(child.shortcut == shortcut,
              f"{control}'s access key reads {child.shortcut!r}, not "
              f"{shortcut!r}")
        check(child.hit == name, f"a hit test in the middle of {control} "
                                 f"finds {child.hit!r}")
        if control not in LABELS:
            continue
        if sets["label"]:
            check(child.role == sets["label"],
                  f"{control}'s role is {child.role}, not {sets['label']}")
        if sets["label_read_only"]:
            check(sets["label_read_only"](child.state),
                  f"{control} is not read-only: state {child.state}")
        # Qt's boxes are in its logical pixels, Wine's in the screen's.
        scale = app.scale if target.name == "wine" else 1
        x, y, width, height = PLACES[control]
        expected = (left + round(x * scale), top + round(y * scale),
                    round(width * scale), round(height * scale))
        check(all(abs(a - b) <= 1 for a, b in zip(child.box, expected)),
              f"{control} is read at {child.box}, not at {expected}")
    result_box = children[names.index("Hasil")]
    check(result_box.value == TEXTS["cmdkamis"],
          f"the result box reads {result_box.value!r}")

    app.click("cmdkeluar")
    box = app.question()
    question = wait_for(lambda: reader.read(QUESTION_TITLE),
                        "the screen reader to read the question", 30)
    said = [c.name.replace("&", "") for c in question.children]
    check(QUESTION_PROMPT in said and {"OK", "Cancel"} <= set(said),
          f"the question reads {said}")
    app.key("Escape")
    app.wait_closed(box)


def tells_each_result(app, target):
    """Each press of a day button tells the reader the new text, once."""
    reader = target.screen_reader()
    # Qt hears of a listener only once its own connection to the bus is up,
    # which it is once it answers.
    wait_for(lambda: reader.read(CAPTION),
             "the screen reader to read the window", 30)
    watch = reader.watch()
    try:
        # Qt starts telling once it has heard of the listener: until the
        # first news comes, a press may go untold. Two buttons in turn, as
        # Qt tells nothing of a text put again unchanged.
        warm_up = ["cmdsabtu", "cmdjumat"]

        def first_told():
            control = warm_up[0]
            warm_up.reverse()
            app.click(control)
            try:
                watch.wait_told(TEXTS[control], 0, "the first news", 2)
                return True
            except AssertionError:
                return False
        wait_for(first_told, "the screen reader to hear of a press", 30)
        # Each waited for before the next; the last one only fences off
        # a second telling of the one before it.
        presses = ["cmdsenin", "cmdrabu2", "cmdsenin2", "cmdminggu"]
        start = len(watch.collect())
        for control in presses:
            app.click(control)
            watch.wait_told(TEXTS[control], start,
                            f"the news of a click on {control}")
        told = watch.told[start:]
        expected = [("Hasil", TEXTS[c]) for c in presses]
        check(told[:len(expected)] == expected,
              f"the presses {presses} told the reader {told}")
    finally:
        watch.close()
