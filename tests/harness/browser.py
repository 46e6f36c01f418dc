"""Debian's Chromium, headless, driven over the DevTools protocol, and the
site served to it on 127.0.0.1.

    with Site("build/web/site") as site, Chromium() as browser:
        page = browser.open(site.url, 437, 333)   # a fresh tab, this viewport
        page.key("Tab")                           # real input events
        page.click(150, 80)
        page.evaluate("document.title")

The protocol runs over --remote-debugging-pipe: JSON messages ended by a NUL
byte, read by Chromium on its descriptor 3 and written on its 4, so no
WebSocket client is needed. Every wait polls or reads until a deadline.
"""

import base64
import fcntl
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

from harness.desktop import (Timeout, _die_with_parent, decode_png,
                             socket_folder, stop, wait_for)

CHROMIUM = "/usr/lib/chromium/chromium"
# Input.dispatchKeyEvent's modifier bits.
MODIFIERS = {"alt": 1, "ctrl": 2, "meta": 4, "shift": 8}
# key name -> (key, code, Windows virtual key, text it types)
KEYS = {
    "Tab": ("Tab", "Tab", 9, ""),
    "Return": ("Enter", "Enter", 13, "\r"),
    "Escape": ("Escape", "Escape", 27, ""),
    "space": (" ", "Space", 32, " "),
    "End": ("End", "End", 35, ""),
    "Home": ("Home", "Home", 36, ""),
    "BackSpace": ("Backspace", "Backspace", 8, ""),
    "F4": ("F4", "F4", 115, ""),
}
MODIFIER_KEYS = {"alt": ("Alt", "AltLeft", 18), "ctrl": ("Control",
                                                         "ControlLeft", 17),
                 "shift": ("Shift", "ShiftLeft", 16)}


# The types a web server gives the site's files: the wasm's one lets the
# browser compile it as it arrives.
SITE_TYPES = {".html": "text/html", ".js": "text/javascript",
              ".css": "text/css", ".wasm": "application/wasm",
              ".jpg": "image/jpeg", ".png": "image/png",
              ".svg": "image/svg+xml",
              ".webmanifest": "application/manifest+json",
              "": "text/plain"}


class Site:
    """A static web server for one folder on 127.0.0.1, on a free port, in
    a thread of this process. requests lists the paths asked for;
    precompressed: a file's gzipped copy beside it (NAME.gz) is sent in its
    place to a browser that takes gzip, as nginx's gzip_static does."""

    def __init__(self, folder, precompressed=False):
        self.folder = folder
        self.requests = []
        self._held = None
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = SITE_TYPES

            def log_message(self, *args):
                site.requests.append(self.path)

            def do_GET(self):
                path = self.translate_path(self.path)
                if os.path.isdir(path):
                    path = os.path.join(path, "index.html")
                # Held: the page a tab opens, not a worker's fetch of it.
                if (site._held and path.endswith("/index.html") and
                        self.headers.get("Sec-Fetch-Mode") == "navigate"):
                    held, site._held = site._held, None
                    site._send_held(self, path, *held)
                    return
                if not (precompressed and os.path.isfile(path + ".gz") and
                        "gzip" in self.headers.get("Accept-Encoding", "")):
                    super().do_GET()
                    return
                with open(path + ".gz", "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                self.wfile.write(body)

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever,
                                       daemon=True)
        self.thread.start()

    def hold_page(self, marker):
        """The next tab to open the page gets it up to the first marker in
        it, the rest only once the returned event is set (or after two
        minutes)."""
        release = threading.Event()
        self._held = (marker, release)
        return release

    @staticmethod
    def _send_held(handler, path, marker, release):
        with open(path, "rb") as f:
            body = f.read()
        cut = body.index(marker)
        handler.send_response(200)
        handler.send_header("Content-Type", "text/html")
        handler.send_header("Content-Length", str(len(body)))
        handler.end_headers()
        handler.wfile.write(body[:cut])
        handler.wfile.flush()
        release.wait(120)
        handler.wfile.write(body[cut:])

    def close(self):
        self.server.shutdown()
        self.server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Chromium:
    """The browser, with a fresh profile of its own; pages are its tabs.
    preferences: the profile's settings as a user makes them, e.g.
    {"webkit": {"webprefs": {"minimum_font_size": 24}}}.

    Headless by default. With screen_env (a desktop's environment, with the
    session bus a screen reader listens on), it is the browser a person
    sees instead: on that display, alone on the screen (kiosk), showing url,
    its accessibility on from the start, its profile in profile_dir."""

    def __init__(self, preferences=None, screen_env=None, url="about:blank",
                 profile_dir=None):
        self.profile = tempfile.mkdtemp(prefix="jadwal-chromium-",
                                        dir=profile_dir)
        if preferences:
            os.makedirs(os.path.join(self.profile, "Default"))
            with open(os.path.join(self.profile, "Default", "Preferences"),
                      "w") as out:
                json.dump(preferences, out)
        # Our ends of the two pipes, kept clear of 3 and 4, which the
        # browser's must be.
        to_browser, self._to = self._high(os.pipe())
        self._from, from_browser = self._high(os.pipe())
        flags = ["--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--remote-debugging-pipe",
                 "--hide-scrollbars", "--font-render-hinting=none",
                 f"--user-data-dir={self.profile}"]
        env = os.environ
        if screen_env is None:
            flags.insert(0, "--headless")
        else:
            # Accessibility on before the page loads: turned on only once
            # Chromium notices a reader, it tells of the page loading
            # several times over. --test-type: no warning bar for
            # --no-sandbox above the page.
            flags += ["--kiosk", "--test-type", "--password-store=basic",
                      "--force-renderer-accessibility"]
            env = dict(screen_env, ACCESSIBILITY_ENABLED="1")
        flags.append(url)
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")

        def descriptors():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        # Its home in the profile too, which goes with it: Chromium keeps
        # its crash reports under the home's .config and GTK's settings
        # under its .cache whatever the profile is. Its temporary folder,
        # which goes too, holds its singleton's socket: a short path, as a
        # socket's must be.
        home = os.path.join(self.profile, "home")
        os.mkdir(home)
        self.temporary = socket_folder()
        env = dict(env, HOME=home, TMPDIR=self.temporary,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self.process = subprocess.Popen(
            [CHROMIUM, *flags], stdin=subprocess.DEVNULL, stdout=self.log,
            stderr=self.log, close_fds=False, env=env,
            preexec_fn=lambda: (descriptors(), _die_with_parent()))
        os.close(to_browser)
        os.close(from_browser)
        self._lock = threading.Condition()
        self._replies = {}
        self._events = []
        self._next_id = 0
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    @staticmethod
    def _high(pair):
        moved = [fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in pair]
        for fd in pair:
            os.close(fd)
        return moved

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self._from, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._closed = True
                    self._lock.notify_all()
                return
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            arrived = []
            with self._lock:
                for raw in messages:
                    message = json.loads(raw)
                    if "id" in message:
                        self._replies[message["id"]] = message
                    else:
                        self._events.append(message)
                        arrived.append(message)
                self._lock.notify_all()
            listener = self.listener
            if listener:
                for message in arrived:
                    listener(message)

    _closed = False
    # Called with each event as it arrives, on the thread that reads them:
    # for whoever must answer one at once (a benchmark's press at the first
    # painted frame), without polling.
    listener = None

    def post(self, method, params=None, session=None):
        """Sends a command without waiting for its reply; returns its id."""
        with self._lock:
            self._next_id += 1
            number = self._next_id
        message = {"id": number, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to, json.dumps(message).encode() + b"\0")
        return number

    def reply(self, number, what, timeout=15.0):
        deadline = time.monotonic() + timeout
        with self._lock:
            while number not in self._replies:
                left = deadline - time.monotonic()
                if left <= 0 or self._closed:
                    raise Timeout(f"no reply from Chromium to {what}"
                                  + (" (it ended)" if self._closed else ""))
                self._lock.wait(left)
            message = self._replies.pop(number)
        if "error" in message:
            raise RuntimeError(f"{what}: {message['error']}")
        return message.get("result", {})

    def send(self, method, params=None, session=None, timeout=15.0):
        return self.reply(self.post(method, params, session), method, timeout)

    def events(self, session=None):
        """Every event so far of one session (None: the browser's)."""
        with self._lock:
            return [e for e in self._events if e.get("sessionId") == session]

    def wait_event(self, method, session=None, test=lambda params: True,
                   timeout=15.0, after=0):
        """The first event named method from the after'th event on that
        passes test; returns its params."""
        def find():
            for event in self.events(session)[after:]:
                if event["method"] == method and test(event["params"]):
                    return event
            return None
        return wait_for(find, f"the event {method}", timeout)["params"]

    def shown_page(self, url):
        """The tab the browser opened with url (a browser on a screen shows
        its first tab from the start), attached to; the page in it may still
        be loading."""
        def found():
            targets = self.send("Target.getTargets")["targetInfos"]
            return next((t for t in targets if t["type"] == "page" and
                         t["url"].startswith(url)), None)
        target = wait_for(found, f"Chromium's tab showing {url}", 30)
        session = self.send("Target.attachToTarget", {
            "targetId": target["targetId"], "flatten": True})["sessionId"]
        page = Page(self, session, target["targetId"])
        for domain in ("Runtime", "Log"):
            page.send(f"{domain}.enable")
        return page

    def open(self, url, width, height, scale=1, mobile=False,
             network_only=False):
        """A new tab at the given viewport size (CSS pixels) and device
        pixel ratio, loaded. network_only: the site's service worker, if one was installed
        by an earlier tab, does not answer this one's requests."""
        target = self.send("Target.createTarget", {"url": "about:blank"})
        session = self.send("Target.attachToTarget", {
            "targetId": target["targetId"], "flatten": True})["sessionId"]
        page = Page(self, session, target["targetId"])
        for domain in ("Page", "Runtime", "Log", "Network"):
            page.send(f"{domain}.enable")
        page.send("Accessibility.enable")
        page.set_viewport(width, height, scale, mobile)
        if mobile:
            page.send("Emulation.setTouchEmulationEnabled", {
                "enabled": True, "maxTouchPoints": 5})
        page.send("Network.setCacheDisabled", {"cacheDisabled": True})
        if network_only:
            page.send("Network.setBypassServiceWorker", {"bypass": True})
        # The tab in front, as the one a person looks at: a hidden one
        # neither paints nor has the focus.
        page.send("Page.bringToFront")
        page.navigate(url)
        return page

    def close(self):
        try:
            if self.process.poll() is None:
                self.post("Browser.close")
                self.process.wait(10)
        except Exception:
            pass
        stop(self.process)
        for fd in (self._to, self._from):
            try:
                os.close(fd)
            except OSError:
                pass
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.temporary, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """One tab, through its session: input as a person gives it, and what
    the browser says of the page."""

    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target

    def send(self, method, params=None, timeout=15.0):
        return self.browser.send(method, params, self.session, timeout)

    def post(self, method, params=None):
        return self.browser.post(method, params, self.session)

    def events(self, method=None):
        return [e["params"] for e in self.browser.events(self.session)
                if method is None or e["method"] == method]

    def navigate(self, url):
        mark = len(self.browser.events(self.session))
        self.send("Page.navigate", {"url": url})
        self.browser.wait_event("Page.loadEventFired", self.session,
                                after=mark)

    def reload(self):
        mark = len(self.browser.events(self.session))
        self.send("Page.reload")
        self.browser.wait_event("Page.loadEventFired", self.session,
                                after=mark)

    def set_viewport(self, width, height, scale=1, mobile=False):
        """The viewport's size in CSS pixels and its device pixel ratio."""
        self.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale,
            "mobile": mobile})

    def evaluate(self, expression, await_promise=False):
        """The value of a JavaScript expression in the page (for reading
        what it shows, never for acting on it)."""
        result = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True,
            "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    # Input -------------------------------------------------------------

    def _key_event(self, kind, key, code, vk, modifiers, text="",
                   repeat=False, wait=True):
        params = {"type": kind, "key": key, "code": code,
                  "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk,
                  "modifiers": modifiers, "autoRepeat": repeat}
        if text:
            params["text"] = params["unmodifiedText"] = text
        if wait:
            self.send("Input.dispatchKeyEvent", params)
        else:
            self.post("Input.dispatchKeyEvent", params)

    @staticmethod
    def _parse(name):
        *mods, key = name.split("+")
        modifiers = 0
        for mod in mods:
            modifiers |= MODIFIERS[mod.lower()]
        if key in KEYS:
            key, code, vk, text = KEYS[key]
        elif len(key) == 1:
            upper = key.upper()
            code = f"Key{upper}" if upper.isalpha() else ""
            if upper.isdigit():
                code = f"Digit{upper}"
            vk = ord(upper) if upper.isalnum() else 0
            text = key
            if modifiers & MODIFIERS["shift"] and key.isalpha():
                key = text = upper
        else:
            raise ValueError(f"no such key: {name}")
        # A Ctrl chord types nothing. An Alt one comes with its letter, as a
        # keyboard on Linux gives it (Chromium's own accesskey reads that).
        if modifiers & MODIFIERS["ctrl"]:
            text = ""
        return [m.lower() for m in mods], modifiers, key, code, vk, text

    def key_down(self, name, repeat=False, wait=True):
        mods, modifiers, key, code, vk, text = self._parse(name)
        self._key_event("keyDown" if text else "rawKeyDown", key, code, vk,
                        modifiers, text, repeat, wait)

    def key_up(self, name, wait=True):
        mods, modifiers, key, code, vk, text = self._parse(name)
        self._key_event("keyUp", key, code, vk, modifiers, wait=wait)

    def key(self, *names):
        """Each key pressed and released in turn, modifiers held around it
        as a keyboard sends them ("shift+Tab", "alt+s", "Return")."""
        for name in names:
            mods = self._parse(name)[0]
            held = 0
            for mod in mods:
                key, code, vk = MODIFIER_KEYS[mod]
                held |= MODIFIERS[mod]
                self._key_event("rawKeyDown", key, code, vk, held)
            self.key_down(name)
            self.key_up(name)
            for mod in reversed(mods):
                key, code, vk = MODIFIER_KEYS[mod]
                held &= ~MODIFIERS[mod]
                self._key_event("keyUp", key, code, vk, held)

    def type(self, text):
        for character in text:
            if character == " ":
                self.key("space")
            else:
                self._key_event("keyDown", character, "", 0, 0, character)
                self._key_event("keyUp", character, "", 0, 0)

    def mouse(self, kind, x, y, buttons=0, button="none", count=0,
              wait=True):
        params = {"type": kind, "x": x, "y": y, "button": button,
                  "buttons": buttons, "clickCount": count}
        if wait:
            self.send("Input.dispatchMouseEvent", params)
        else:
            self.post("Input.dispatchMouseEvent", params)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, 1, "left", 1)
        self.mouse("mouseReleased", x, y, 0, "left", 1)

    def tap(self, x, y):
        point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1,
                  "id": 1}]
        self.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                               "touchPoints": point})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd",
                                               "touchPoints": []})

    def insert_text(self, text):
        """Text as an input method or a paste gives it, in one piece."""
        self.send("Input.insertText", {"text": text})

    # What the browser shows and says -------------------------------------

    def screenshot_png(self, path=None):
        """The viewport as the screen shows it, in device pixels, as PNG
        (written to path if given)."""
        data = base64.b64decode(self.send("Page.captureScreenshot",
                                          {"format": "png"})["data"])
        if path:
            with open(path, "wb") as out:
                out.write(data)
        return data

    def screenshot(self):
        return decode_png(self.screenshot_png())

    def accessibility_tree(self):
        return self.send("Accessibility.getFullAXTree")["nodes"]

    def console_errors(self):
        """Errors the page reported: its console's, uncaught exceptions and
        the browser's own log (refused loads, policy violations)."""
        errors = [" ".join(str(a.get("value", a.get("description", "")))
                           for a in e["args"])
                  for e in self.events("Runtime.consoleAPICalled")
                  if e["type"] in ("error", "assert")]
        errors += [e["exceptionDetails"].get("exception", {}).get(
            "description", e["exceptionDetails"].get("text", ""))
            for e in self.events("Runtime.exceptionThrown")]
        errors += [e["entry"]["text"] for e in self.events("Log.entryAdded")
                   if e["entry"]["level"] == "error"]
        return errors

    def requested_urls(self):
        return [e["request"]["url"]
                for e in self.events("Network.requestWillBeSent")]

    def cookies(self):
        return self.send("Network.getCookies")["cookies"]
