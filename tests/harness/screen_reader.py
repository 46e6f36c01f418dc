"""What a screen reader gets from the windows, on each build.

A whole window is read as a reader does: over MSAA from inside the run's
Wine session (tests/e2e/msaa_probe.cpp) and over AT-SPI on Qt
(atspi_reader.py); both print the same lines, read here into a Reading.
A Watch listens for the result box's news. Qt on Linux cannot copy a
message box's text with Ctrl+C, so the Qt runs read the boxes this way too,
on a private session bus, which starts the AT-SPI bus and registry on
demand.
"""

import os
import queue
import subprocess
import threading
from collections import namedtuple

from harness.desktop import SessionBus, spawn, stop, wait_for
from harness.expected import CAPTION

ATSPI_READER = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                            "atspi_reader.py")
# Debian's own interpreter: the AT-SPI bindings (python3-gi) are its.
SYSTEM_PYTHON = "/usr/bin/python3"


class ScreenReader:
    def __init__(self, env):
        """Starts the session bus; the program must be started after this
        with self.program_env."""
        self.bus = SessionBus(env)
        self.env = self.bus.env
        self.program_env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

    def close(self):
        # The AT-SPI bus and registry end with the session bus.
        self.bus.close()

    def read(self, title):
        """The Reading of the window with this title, or None."""
        return _read([SYSTEM_PYTHON, ATSPI_READER, "tree", title], self.env)

    def press(self, title, name):
        """Presses the window's button of that name through its action;
        False if there is no such button."""
        return subprocess.run([SYSTEM_PYTHON, ATSPI_READER, "press", title,
                               name], env=self.env, capture_output=True,
                              timeout=60).returncode == 0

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
