"""What a screen reader gets from the windows, on each build.

Qt on Linux cannot copy a message box's text with Ctrl+C, so the Qt runs
read the boxes through the accessibility bus instead: a private session bus,
which starts the AT-SPI bus and registry on demand, and dbus-send to walk the
tree.

The screen-reader scenarios read the whole window as a reader does: over
MSAA from inside the run's Wine session (msaa_probe.exe) and over AT-SPI on
Qt (atspi_reader.py); both print the same lines, read here into a Reading.
Below them, the table of what a reader must get, and the scenarios' steps.
"""

import os
import queue
import re
import subprocess
import threading
from collections import namedtuple

from app import CAPTION, PLACES, QUESTION_PROMPT, QUESTION_TITLE, TEXTS, check
from desktop import spawn, spawn_announcing, stop, wait_for

ATSPI_READER = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                            "atspi_reader.py")
# Debian's own interpreter: the AT-SPI bindings (python3-gi) are its.
SYSTEM_PYTHON = "/usr/bin/python3"

REGISTRY = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")


class ScreenReader:
    def __init__(self, env):
        """Starts the session bus; the program must be started after this
        with self.program_env."""
        self.env = dict(env)
        self.bus, address = spawn_announcing(
            lambda fd: ["dbus-daemon", "--session", "--nofork",
                        f"--print-address={fd}",
                        f"--address=unix:dir={env['XDG_RUNTIME_DIR']}"],
            self.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.program_env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.a11y_bus = None

    def close(self):
        # The AT-SPI bus and registry end with the session bus.
        stop(self.bus)

    def _send(self, bus, dest, path, method, *args):
        result = subprocess.run(
            ["dbus-send", bus, f"--dest={dest}", "--print-reply",
             "--reply-timeout=5000", path, method, *args],
            env=self.env, capture_output=True, text=True, timeout=30)
        return result.stdout if result.returncode == 0 else None

    def _a11y(self, dest, path, method, *args):
        if self.a11y_bus is None:
            out = self._send("--session", "org.a11y.Bus", "/org/a11y/bus",
                             "org.a11y.Bus.GetAddress")
            match = re.search(r'string "(.*)"', out or "")
            if not match:
                return None
            self.a11y_bus = "--bus=" + match.group(1)
        return self._send(self.a11y_bus, dest, path, method, *args)

    def children(self, node):
        out = self._a11y(*node, "org.a11y.atspi.Accessible.GetChildren") or ""
        return re.findall(r'string "([^"]*)"\s+object path "([^"]*)"', out)

    def name(self, node):
        out = self._a11y(*node, "org.freedesktop.DBus.Properties.Get",
                         "string:org.a11y.atspi.Accessible", "string:Name")
        match = re.search(r'variant\s+string "(.*)"', out or "")
        return match.group(1) if match else None

    def role(self, node):
        out = self._a11y(*node, "org.a11y.atspi.Accessible.GetRoleName")
        match = re.search(r'string "(.*)"', out or "")
        return match.group(1) if match else None

    def _window(self, title):
        for application in self.children(REGISTRY):
            for window in self.children(application):
                if self.name(window) == title:
                    return window
        return None

    def texts(self, title, timeout=10.0):
        """(role, name) of everything inside the window with this title."""
        window = wait_for(lambda: self._window(title),
                          f"the screen reader to see {title!r}", timeout)
        found = []
        pending = self.children(window)
        while pending:
            node = pending.pop(0)
            found.append((self.role(node), self.name(node)))
            pending[:0] = self.children(node)
        return found

    # As a screen reader: the whole window, and the result box's news.

    def read(self, title):
        """The Reading of the window with this title, or None."""
        return _read([SYSTEM_PYTHON, ATSPI_READER, "tree", title], self.env)

    def watch(self):
        return Watch([SYSTEM_PYTHON, ATSPI_READER, "events", "1000"],
                     self.env)


class MsaaReader:
    """A screen reader on Windows: MSAA from another process in the same
    Wine session."""

    def __init__(self, env, probe):
        self.env = env
        self.probe = probe

    def read(self, title):
        return _read(["wine", self.probe, "tree", title], self.env)

    def watch(self):
        return Watch(["wine", self.probe, "events", CAPTION, "1000"],
                     self.env)


# One readable thing inside a window. kind: "element" (a part that the
# window answers for) or "object"; box: (left, top, width, height) on
# screen; hit: the name of what the window finds at the box's middle.
Readable = namedtuple("Readable",
                      "kind role name description shortcut value state box "
                      "hit")
Reading = namedtuple("Reading", "client role name children")


def _box(text):
    numbers = text.split()
    return tuple(int(n) for n in numbers) if len(numbers) == 4 else None


def _read(command, env):
    result = subprocess.run(command, env=env, capture_output=True,
                            timeout=60)
    if result.returncode != 0:
        return None
    client, role, name, children = None, None, None, []
    for line in result.stdout.decode("utf-8", "replace").splitlines():
        fields = line.rstrip("\r").split("\t")
        if fields[0] == "client":
            client = _box(fields[1])
        elif fields[0] == "window":
            role, name = fields[1], fields[2]
        elif fields[0] == "child" and len(fields) == 10:
            kind, role_, name_, description, shortcut, value, state, box, \
                hit = fields[1:]
            children.append(Readable(kind, role_, name_, description,
                                     shortcut, value, state, _box(box), hit))
    return Reading(client, role, name, children)


class Watch:
    """A reader listening for the result box's news: the (name, text) of
    each value change (MSAA) or text insertion (AT-SPI), in order."""

    def __init__(self, command, env):
        self.told = []
        self._lines = queue.Queue()
        self.process = spawn(command, env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        threading.Thread(target=self._pump, daemon=True).start()
        line = self._lines.get(timeout=60)
        if line != "ready":
            self.close()
            raise AssertionError("the screen reader could not listen for "
                                 "events")

    def _pump(self):
        for raw in self.process.stdout:
            self._lines.put(raw.decode("utf-8", "replace").rstrip("\r\n"))
        self._lines.put(None)

    def collect(self):
        """Takes in what has been told so far; returns self.told."""
        while True:
            try:
                line = self._lines.get_nowait()
            except queue.Empty:
                return self.told
            if line and line.startswith("valuechange\t"):
                _, name, text = line.split("\t")
                self.told.append((name, text))

    def wait_told(self, text, since, what, timeout=10.0):
        """Waits until `text` has been told after the first `since`."""
        def told():
            return any(t == text for _, t in self.collect()[since:])
        wait_for(told, what, timeout)

    def close(self):
        stop(self.process)


# The table ---------------------------------------------------------------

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
# On Qt it makes the top-level a frame; the widgets' roles are Qt's own.
ROLE_STATIC_TEXT = "41"
STATE_READ_ONLY = 0x40
PROGRAM_SETS = {
    "wine": {"window": None, "label": ROLE_STATIC_TEXT,
             "label_read_only": lambda state: int(state) & STATE_READ_ONLY},
    "qt": {"window": "frame", "label": None, "label_read_only": None},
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
    names = [c.name for c in reading.children]
    check(names == [name for _, name, _, _ in READ_IN_ORDER],
          f"the window reads, in order, {names}")

    left, top = reading.client[:2]
    for (control, name, description, shortcut), child in zip(
            READ_IN_ORDER, reading.children):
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
    result_box = reading.children[names.index("Hasil")]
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
