"""Debian's Firefox ESR on a private Xvfb display, driven over WebDriver BiDi
on its remote-debugging websocket, with the same page interface as
browser.Page, so that WebApp drives either browser.

    with Site("build/web/site") as site, Firefox() as browser:
        page = browser.open(site.url, 437, 333)
        page.key("Tab")                  # input.performActions: real keys
        page.click(150, 80)              # and a real pointer
        page.evaluate("document.title")

Not headless: a headless Firefox never has the system's focus, and without
it Enter and Space press no button; its window on the display is activated
as a person's click would. The websocket client is the few lines the
protocol needs (RFC 6455, text frames, client masking). Every wait reads
until a deadline.
"""

import base64
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time

from harness.desktop import (Desktop, Timeout, _die_with_parent, decode_png,
                             stop, wait_for)

FIREFOX = "/usr/lib/firefox-esr/firefox-esr"
# WebDriver's codes for the keys the harness names (as browser.KEYS).
KEYS = {"Tab": "\ue004", "Return": "\ue007", "Escape": "\ue00c",
        "space": " ", "End": "\ue010", "Home": "\ue011",
        "BackSpace": "\ue003", "F4": "\ue034"}
MODIFIER_KEYS = {"alt": "\ue00a", "ctrl": "\ue009", "shift": "\ue008"}
# A fresh profile's first-run pages, updates and reports kept away, and the
# services that would reach beyond this machine: the settings server is
# taken from the preferences only with MOZ_REMOTE_SETTINGS_DEVTOOLS set.
PREFERENCES = {
    "services.settings.server": "data:,#remote-settings-dummy/v1",
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "toolkit.telemetry.enabled": False,
    "app.update.disabledForTesting": True,
    "browser.tabs.warnOnClose": False,
    "browser.warnOnQuit": False,
    "network.connectivity-service.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.http.speculative-parallel-limit": 0,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "media.gmp-manager.url": "",
    "browser.region.network.url": "",
    "dom.push.connection.enabled": False,
    "browser.newtabpage.enabled": False,
}


class WebSocket:
    """A client's end of one websocket: text messages out (masked) and in."""

    def __init__(self, port, path, timeout=30.0):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        # No Origin header: Firefox refuses a websocket that names one.
        self.socket.sendall(
            f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
            f"Upgrade: websocket\r\nConnection: Upgrade\r\n"
            f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
            .encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            self._fill()
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError(f"the websocket was refused: {head!r}")
        self.socket.settimeout(None)

    def _fill(self):
        chunk = self.socket.recv(1 << 16)
        if not chunk:
            raise ConnectionError("the websocket closed")
        self.buffer += chunk

    def _take(self, count):
        while len(self.buffer) < count:
            self._fill()
        taken, self.buffer = self.buffer[:count], self.buffer[count:]
        return taken

    def _frame(self, opcode, payload):
        head = bytes([0x80 | opcode])
        if len(payload) < 126:
            head += bytes([0x80 | len(payload)])
        elif len(payload) < 1 << 16:
            head += bytes([0x80 | 126]) + struct.pack("!H", len(payload))
        else:
            head += bytes([0x80 | 127]) + struct.pack("!Q", len(payload))
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.socket.sendall(head + mask + masked)

    def send(self, text):
        self._frame(0x1, text.encode())

    def receive(self):
        """The next text message; None once the other end has closed."""
        message = b""
        while True:
            first, second = self._take(2)
            opcode, length = first & 0x0F, second & 0x7F
            if length == 126:
                length = struct.unpack("!H", self._take(2))[0]
            elif length == 127:
                length = struct.unpack("!Q", self._take(8))[0]
            mask = self._take(4) if second & 0x80 else None
            payload = self._take(length)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            if opcode == 0x8:
                return None
            if opcode == 0x9:
                self._frame(0xA, payload)  # a ping is answered
                continue
            if opcode in (0x0, 0x1):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        try:
            self._frame(0x8, b"")
        except OSError:
            pass
        self.socket.close()


class Firefox:
    """Firefox with a fresh profile, on a display of its own; one session,
    its tabs as FirefoxPage."""

    def __init__(self, desktop=None):
        self.desktop = desktop or Desktop()
        self.own_desktop = desktop is None
        # In the display's home, which goes with it.
        self.profile = tempfile.mkdtemp(prefix="firefox-",
                                        dir=self.desktop.home)
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            for name, value in PREFERENCES.items():
                prefs.write(f"user_pref({json.dumps(name)}, "
                            f"{json.dumps(value)});\n")
        self.log_path = os.path.join(self.profile, "firefox.log")
        self.log = open(self.log_path, "wb")
        env = dict(self.desktop.env, MOZ_CRASHREPORTER_DISABLE="1",
                   MOZ_REMOTE_SETTINGS_DEVTOOLS="1")
        self.process = subprocess.Popen(
            [FIREFOX, "--no-remote", "--remote-debugging-port=0",
             "--profile", self.profile, "about:blank"],
            env=env, stdin=subprocess.DEVNULL, stdout=self.log,
            stderr=self.log, preexec_fn=_die_with_parent)
        self.socket = None
        self._lock = threading.Condition()
        self._replies = {}
        self._events = []
        self._next_id = 0
        self._closed = False
        try:
            port = wait_for(self._port, "Firefox's WebDriver BiDi port", 60)
            self.socket = WebSocket(port, "/session")
            self._reader = threading.Thread(target=self._read, daemon=True)
            self._reader.start()
            self.send("session.new", {"capabilities": {}})
            self.send("session.subscribe", {"events": [
                "log.entryAdded", "browsingContext.load",
                "network.beforeRequestSent"]})
        except BaseException:
            self.close()
            raise

    def _port(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"Firefox ended: {self._log_text()}")
        found = re.search(r"WebDriver BiDi listening on ws://[^:]+:(\d+)",
                          self._log_text())
        return int(found.group(1)) if found else None

    def _log_text(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def _read(self):
        while True:
            try:
                raw = self.socket.receive()
            except (OSError, ConnectionError):
                raw = None
            with self._lock:
                if raw is None:
                    self._closed = True
                    self._lock.notify_all()
                    return
                message = json.loads(raw)
                if "id" in message:
                    self._replies[message["id"]] = message
                else:
                    self._events.append(message)
                self._lock.notify_all()

    def send(self, method, params=None, timeout=30.0):
        with self._lock:
            self._next_id += 1
            number = self._next_id
        self.socket.send(json.dumps({"id": number, "method": method,
                                     "params": params or {}}))
        deadline = time.monotonic() + timeout
        with self._lock:
            while number not in self._replies:
                left = deadline - time.monotonic()
                if left <= 0 or self._closed:
                    raise Timeout(f"no reply from Firefox to {method}"
                                  + (" (it ended)" if self._closed else ""))
                self._lock.wait(left)
            message = self._replies.pop(number)
        if message.get("type") == "error":
            raise RuntimeError(f"{method}: {message.get('error')}: "
                               f"{message.get('message')}")
        return message.get("result", {})

    def events(self, method=None):
        with self._lock:
            return [e["params"] for e in self._events
                    if method is None or e["method"] == method]

    def window(self):
        """Firefox's window on the display, active, as after a person's
        click on it."""
        found = wait_for(lambda: self.desktop.xdotool(
            "search", "--onlyvisible", "--pid", str(self.process.pid),
            check=False).split(), "Firefox's window", 30)
        window = found[-1]
        self.desktop.xdotool("windowactivate", "--sync", window, check=False)
        return window

    def open(self, url, width, height, scale=1, mobile=False):
        """The browser's tab at this viewport (CSS pixels) and device pixel
        ratio, the site's address typed into the address bar as a person
        does (which leaves the focus in the page, as a navigation by the
        protocol does not); mobile means nothing more here."""
        contexts = self.send("browsingContext.getTree")["contexts"]
        page = FirefoxPage(self, contexts[0]["context"])
        page.set_viewport(width, height, scale)
        page.window = self.window()
        loads = len(self.events("browsingContext.load"))
        self.desktop.xdotool("key", "ctrl+l")
        self.desktop.xdotool("type", "--delay", "5", url)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: any(
            e["context"] == page.context and e["url"] == url
            for e in self.events("browsingContext.load")[loads:]),
            f"Firefox to load {url}", 30)
        wait_for(lambda: page.evaluate("document.hasFocus()"),
                 "the page to have the system's focus", 10)
        return page

    def close(self):
        if self.socket is not None:
            try:
                self.send("browser.close", timeout=10)
            except Exception:
                pass
            self.socket.close()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            pass
        stop(self.process)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
        if self.own_desktop:
            self.desktop.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class FirefoxPage:
    """One tab, through its browsing context: browser.Page's methods."""

    def __init__(self, browser, context):
        self.browser = browser
        self.context = context
        self.window = None

    def navigate(self, url):
        self.browser.send("browsingContext.navigate", {
            "context": self.context, "url": url, "wait": "complete"})

    def reload(self):
        self.browser.send("browsingContext.reload", {
            "context": self.context, "wait": "complete"})

    def set_viewport(self, width, height, scale=1):
        self.browser.send("browsingContext.setViewport", {
            "context": self.context,
            "viewport": {"width": width, "height": height},
            "devicePixelRatio": scale})

    def evaluate(self, expression, await_promise=False):
        """The value of a JavaScript expression in the page (for reading
        what it shows, never for acting on it), through JSON."""
        wrapped = (f"(async () => JSON.stringify(await ({expression})))()"
                   if await_promise else
                   f"JSON.stringify(({expression}))")
        result = self.browser.send("script.evaluate", {
            "expression": wrapped, "target": {"context": self.context},
            "awaitPromise": await_promise, "resultOwnership": "none"})
        if result.get("type") == "exception":
            raise RuntimeError(f"{expression}: "
                               f"{result['exceptionDetails'].get('text')}")
        value = result["result"]
        return json.loads(value["value"]) if value["type"] == "string" \
            else None

    # Input -------------------------------------------------------------

    def actions(self, *sources):
        self.browser.send("input.performActions", {
            "context": self.context, "actions": list(sources)})

    @staticmethod
    def _parse(name):
        *mods, key = name.split("+")
        if key in KEYS:
            key = KEYS[key]
        elif len(key) != 1:
            raise ValueError(f"no such key: {name}")
        elif "shift" in [m.lower() for m in mods] and key.isalpha():
            key = key.upper()
        return [MODIFIER_KEYS[m.lower()] for m in mods], key

    def key(self, *names):
        """Each key pressed and released in turn, modifiers held around it
        ("shift+Tab", "alt+s", "Return")."""
        steps = []
        for name in names:
            mods, key = self._parse(name)
            steps += [{"type": "keyDown", "value": m} for m in mods]
            steps += [{"type": "keyDown", "value": key},
                      {"type": "keyUp", "value": key}]
            steps += [{"type": "keyUp", "value": m} for m in reversed(mods)]
        self.actions({"type": "key", "id": "keyboard", "actions": steps})

    def key_down(self, name, repeat=False, wait=True):
        """A key pressed and held; pressed again while held, it repeats
        (WebDriver marks a second keyDown of a held key so)."""
        _, key = self._parse(name)
        self.actions({"type": "key", "id": "keyboard", "actions":
                      [{"type": "keyDown", "value": key}]})

    def key_up(self, name, wait=True):
        _, key = self._parse(name)
        self.actions({"type": "key", "id": "keyboard", "actions":
                      [{"type": "keyUp", "value": key}]})

    def type(self, text):
        steps = []
        for character in text:
            steps += [{"type": "keyDown", "value": character},
                      {"type": "keyUp", "value": character}]
        self.actions({"type": "key", "id": "keyboard", "actions": steps})

    def _pointer(self, kind, steps):
        self.actions({"type": "pointer", "id": kind,
                      "parameters": {"pointerType": kind}, "actions": steps})

    def mouse(self, kind, x, y, buttons=0, button="none", count=0,
              wait=True):
        """One of Chromium's mouse events, as WebDriver's pointer gives it."""
        steps = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"}]
        if kind == "mousePressed":
            steps.append({"type": "pointerDown", "button": 0})
        elif kind == "mouseReleased":
            steps.append({"type": "pointerUp", "button": 0})
        self._pointer("mouse", steps)

    def click(self, x, y):
        self._pointer("mouse", [
            {"type": "pointerMove", "x": x, "y": y, "origin": "viewport"},
            {"type": "pointerDown", "button": 0},
            {"type": "pointerUp", "button": 0}])

    def tap(self, x, y):
        self._pointer("touch", [
            {"type": "pointerMove", "x": x, "y": y, "origin": "viewport"},
            {"type": "pointerDown", "button": 0},
            {"type": "pointerUp", "button": 0}])

    def insert_text(self, text):
        """Text pasted: put on the display's clipboard, then Ctrl+V."""
        self.browser.desktop.set_clipboard(text)
        self.key("ctrl+v")

    # What the browser shows and says -------------------------------------

    def screenshot_png(self, path=None):
        data = base64.b64decode(self.browser.send(
            "browsingContext.captureScreenshot",
            {"context": self.context})["data"])
        if path:
            with open(path, "wb") as out:
                out.write(data)
        return data

    def screenshot(self):
        return decode_png(self.screenshot_png())

    def console_errors(self):
        """Errors the page reported: its console's and uncaught
        exceptions."""
        return [e.get("text", "") for e in self.browser.events("log.entryAdded")
                if e.get("level") == "error"]

    def requested_urls(self):
        return [e["request"]["url"]
                for e in self.browser.events("network.beforeRequestSent")]

    def cookies(self):
        return self.browser.send("storage.getCookies", {
            "partition": {"type": "context",
                          "context": self.context}})["cookies"]
