"""Reads a Qt window's texts over AT-SPI, as a screen reader would.

Qt on Linux cannot copy a message box's text with Ctrl+C, so the Qt runs
read the boxes through the accessibility bus instead: a private session bus,
which starts the AT-SPI bus and registry on demand, and dbus-send to walk the
tree.
"""

import re
import subprocess

from harness.desktop import SessionBus, wait_for

REGISTRY = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")


class ScreenReader:
    def __init__(self, env):
        """Starts the session bus; the program must be started after this
        with self.program_env."""
        self.bus = SessionBus(env)
        self.env = self.bus.env
        self.program_env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.a11y_bus = None

    def close(self):
        # The AT-SPI bus and registry end with the session bus.
        self.bus.close()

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
