"""The browser build against its floor (bench/floor/web_floor.html), in
headless Chromium, on loopback and under a phone's profile.

Both sites are served by one server on 127.0.0.1 that sends a file's
gzipped copy beside it (NAME.gz, as the build writes them; the floor's are
written here the same way) to a browser that takes gzip, as a web server
does, or, as the README's `python3 -m http.server` does, every file as it
is; it counts the bytes of every response body it sends. Each round loads
jadwal, then the floor, each in a fresh browser context (no cache, no
service worker, nothing stored from before) and a fresh tab with the cache
off.

What the page shows is taken from the browser's own frames (a screencast):
the first press goes out as soon as the first painted frame that shows the
button arrives, the same moment for both pages, and its text is shown in
the first frame whose result box holds a text. The first paint is the
browser's paint timing. The later clicks, once the page has loaded (and
jadwal's program attached), are timed by a script put into the page only
then: from the click's time stamp to a frame after the result box's new
value, then a task after that frame.
"""

import functools
import base64
import gzip
import http.server
import json
import shutil
import statistics
import sys
import subprocess
import tempfile
import struct
import threading
import time
import zlib
from pathlib import Path

from harness.browser import SITE_TYPES, Chromium
from harness.desktop import Image, wait_for
from harness.expected import NARROW_PLACES, PLACES, TEXTS

ROOT = Path(__file__).resolve().parent.parent
FLOOR = ROOT / "bench" / "floor"

TARGETS = {"fcp_ms": 1.05, "text_shown_ms": 1.05, "click_ms": 1.2}
TRANSFER_LIMIT = 40 * 1024
PICTURE = "background.jpg"
# name: viewport (CSS pixels), mobile, CPU slowdown, network conditions
# (latency in ms, bytes per second each way) or None for plain loopback.
PROFILES = {
    "loopback": ((437, 333), False, 1, None),
    # 1.6 Mbit/s is 200,000 bytes a second.
    "phone": ((360, 740), True, 4, (150, 200_000)),
}
COMPRESSED = (".html", ".css", ".js", ".wasm", ".svg", ".webmanifest")
# How the files are sent: their gzipped copies, as a web server sends them,
# or as they are, as `python3 -m http.server` (the README's) does.
SERVED = {"gzipped": True, "plain": False}
# The result box shows a text where this many of its pixels are not white.
CHANGED_PIXELS = 40

# Put into the page once it has loaded, for the later clicks; reports
# through the binding.
PROBE = r"""
(function() {
  var report = function(what) { window.benchProbe(JSON.stringify(what)); };
  addEventListener('click', function(event) {
    report({kind: 'click', t: event.timeStamp});
  }, true);
  var value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype,
                                              'value');
  Object.defineProperty(HTMLInputElement.prototype, 'value', {
    configurable: true, get: value.get,
    set: function(text) {
      value.set.call(this, text);
      if (this.id !== 'txthasil') return;
      var set = performance.now();
      requestAnimationFrame(function() {
        var after = new MessageChannel();
        after.port1.onmessage = function() {
          report({kind: 'result', t: performance.now(), set: set,
                  text: text});
        };
        after.port2.postMessage(0);
      });
    }
  });
})();
"""


class Server:
    """Serves a folder on 127.0.0.1; gzipped: a file's copy NAME.gz in its
    place to a browser that takes gzip (nginx's gzip_static), else every
    file as it is. log lists (path, body bytes) of every response."""

    def __init__(self, folder, gzipped):
        self.log = []
        self.lock = threading.Lock()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = SITE_TYPES

            def log_message(self, *args):
                pass

            def do_GET(self):
                path = Path(self.translate_path(self.path))
                if path.is_dir():
                    path = path / "index.html"
                packed = path.with_name(path.name + ".gz")
                encoded = (gzipped and packed.is_file() and "gzip" in
                           self.headers.get("Accept-Encoding", ""))
                try:
                    body = (packed if encoded else path).read_bytes()
                except OSError:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(str(path)))
                self.send_header("Content-Length", str(len(body)))
                if encoded:
                    self.send_header("Content-Encoding", "gzip")
                self.end_headers()
                self.wfile.write(body)
                with server.lock:
                    server.log.append((self.path.split("?")[0], len(body)))

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def take_log(self):
        with self.lock:
            log, self.log = self.log, []
        return log

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Tab:
    """A fresh browser context and one tab in it, with the probe."""

    def __init__(self, browser, profile):
        (width, height), mobile, slowdown, network = PROFILES[profile]
        self.browser = browser
        self.context = browser.send("Target.createBrowserContext",
                                    {"disposeOnDetach": True})[
            "browserContextId"]
        self.target = browser.send("Target.createTarget", {
            "url": "about:blank", "browserContextId": self.context})[
            "targetId"]
        self.session = browser.send("Target.attachToTarget", {
            "targetId": self.target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Network"):
            self.send(f"{domain}.enable")
        self.send("Network.setCacheDisabled", {"cacheDisabled": True})
        self.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1,
            "mobile": mobile})
        if slowdown != 1:
            self.send("Emulation.setCPUThrottlingRate", {"rate": slowdown})
        if network:
            latency, rate = network
            self.send("Network.emulateNetworkConditions", {
                "offline": False, "latency": latency,
                "downloadThroughput": rate, "uploadThroughput": rate})
        self.send("Runtime.addBinding", {"name": "benchProbe"})
        self.send("Page.setLifecycleEventsEnabled", {"enabled": True})
        self.send("Page.bringToFront")
        self.seen = 0

    def send(self, method, params=None, timeout=30.0):
        return self.browser.send(method, params, self.session, timeout)

    def events(self):
        return self.browser.events(self.session)

    def report(self, kind, timeout=30.0):
        """The probe's next report of that kind."""
        def find():
            events = self.events()
            for index in range(self.seen, len(events)):
                event = events[index]
                if (event["method"] == "Runtime.bindingCalled" and
                        event["params"]["name"] == "benchProbe"):
                    what = json.loads(event["params"]["payload"])
                    if what["kind"] == kind:
                        self.seen = index + 1
                        return what
            return None
        return wait_for(find, f"the page's report of {kind}", timeout)

    def click(self, x, y):
        # Posted in one go, without waiting: the first press goes out from
        # the thread that reads the browser's events.
        for kind, buttons, count in (("mouseMoved", 0, 0),
                                     ("mousePressed", 1, 1),
                                     ("mouseReleased", 0, 1)):
            self.browser.post("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "buttons": buttons,
                "button": "none" if kind == "mouseMoved" else "left",
                "clickCount": count}, self.session)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True,
            "awaitPromise": True})
        return result["result"].get("value")

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})
        self.browser.send("Target.disposeBrowserContext",
                          {"browserContextId": self.context})


def centre(places, control):
    left, top, width, height = places[control]
    return left + width // 2, top + height // 2


class FirstPress:
    """Listens to the browser's events: acknowledges each screencast frame
    of the tab, and presses the button at box (left, top, width, height) as
    soon as the first frame painted after since (seconds since the epoch,
    the frames' clock), once set, that shows the button arrives. (A page
    painted as it arrives may show part of its window first.)"""

    def __init__(self, tab, box):
        self.tab, self.box = tab, box
        self.since = None
        self.pressed = False

    def __call__(self, message):
        if (message.get("sessionId") != self.tab.session or
                message["method"] != "Page.screencastFrame"):
            return
        params = message["params"]
        self.tab.browser.post("Page.screencastFrameAck",
                              {"sessionId": params["sessionId"]},
                              self.tab.session)
        if (self.since is not None and not self.pressed and
                params["metadata"]["timestamp"] >= self.since and
                painted(params) and shows(decoded(params), self.box)):
            self.pressed = True
            left, top, width, height = self.box
            self.tab.click(left + width // 2, top + height // 2)


def painted(frame):
    """Whether a frame (PNG) shows a page rather than an empty tab, told
    quickly enough to press at once: its pixels inflated, an empty tab's
    are a colour or two (and their rows' filter bytes)."""
    png = base64.b64decode(frame["data"])
    position, packed = 8, b""
    while position < len(png):
        length = struct.unpack_from(">I", png, position)[0]
        if png[position + 4:position + 8] == b"IDAT":
            packed += png[position + 8:position + 8 + length]
        position += 12 + length
    return len(set(zlib.decompress(packed)[::7])) > 8


def decoded(frame):
    return Image(subprocess.run(
        ["convert", "png:-", "-depth", "8", "ppm:-"],
        input=base64.b64decode(frame["data"]), check=True,
        capture_output=True).stdout)


def shows(frame, box):
    """Whether a button is painted there: its caption and its face."""
    return len({colour for _, _, colour in frame.pixels(box)}) >= 3


def with_text(frame, box):
    """Whether the result box shows a text: painted (most of it its white)
    and with CHANGED_PIXELS of it other than white."""
    colours = [colour for _, _, colour in frame.pixels(box)]
    white = sum(1 for colour in colours if min(colour) >= 250)
    return white >= len(colours) // 2 and \
        len(colours) - white >= CHANGED_PIXELS


def shown(tab, since, places, timeout=60.0):
    """(the first frame painted after since that is not blank, the first
    frame after it whose result box shows a text): their time stamps, in
    seconds."""
    # Inside the result box's border.
    left, top, width, height = places["txthasil"]
    box = (left + 2, top + 2, width - 4, height - 4)
    deadline = time.monotonic() + timeout
    looked = 1  # the first painted frame shows no text yet
    while time.monotonic() < deadline:
        frames = [e["params"] for e in tab.events()
                  if e["method"] == "Page.screencastFrame" and
                  e["params"]["metadata"]["timestamp"] >= since and
                  painted(e["params"])]
        for frame in frames[looked:]:
            looked += 1
            if with_text(decoded(frame), box):
                return (frames[0]["metadata"]["timestamp"],
                        frame["metadata"]["timestamp"])
        time.sleep(0.01)
    raise RuntimeError("no frame showed the first press's text")


def load(browser, server, url, profile, clicks, program):
    """One page load in a fresh tab: its figures and what it was sent."""
    places = PLACES if profile == "loopback" else NARROW_PLACES
    tab = Tab(browser, profile)
    try:
        server.take_log()
        press = FirstPress(tab, places["cmdsenin"])
        browser.listener = press
        try:
            # The blank tab's frame first, then the page's.
            mark = len(tab.events())
            # Lossless: a picture arriving around the result box changes
            # nothing inside it.
            tab.send("Page.startScreencast", {"format": "png"})
            browser.wait_event("Page.screencastFrame", tab.session,
                               after=mark)
            since = press.since = time.time()
            tab.browser.post("Page.navigate", {"url": url}, tab.session)
            painted, answered = shown(tab, since, places)
        finally:
            browser.listener = None
        tab.send("Page.stopScreencast")
        fcp = wait_for(lambda: tab.evaluate(
            "(performance.getEntriesByName('first-contentful-paint')[0] || "
            "{}).startTime"), "the page's first contentful paint", 60)
        text = tab.evaluate("document.getElementById('txthasil').value")
        if text != TEXTS["cmdsenin"]:
            raise RuntimeError(f"{url}: the first press gave {text!r}")
        wait_for(lambda: tab.evaluate(
            "document.readyState === 'complete' && (!" + str(program).lower()
            + " || document.documentElement.classList.contains('ready'))"),
            "the page to be loaded and ready", 60)
        if program:
            # What the service worker keeps is sent on the first visit too;
            # the later clicks wait for it, so as not to share the machine
            # with its fetches.
            wait_for(lambda: tab.evaluate(
                "navigator.serviceWorker.getRegistration().then("
                "r => !!(r && r.active))"),
                "the site's service worker to be active", 60)
        tab.send("Runtime.evaluate", {"expression": PROBE})
        times = []
        for number in range(clicks):
            control = "cmdselasa" if number % 2 == 0 else "cmdsenin"
            tab.click(*centre(places, control))
            pressed = tab.report("click")["t"]
            result = tab.report("result")
            if result["text"] != TEXTS[control]:
                raise RuntimeError(f"{url}: {control} gave "
                                   f"{result['text']!r}")
            times.append(result["t"] - pressed)
        page_urls = [e["params"]["request"]["url"] for e in tab.events()
                     if e["method"] == "Network.requestWillBeSent"]
    finally:
        tab.close()
    waited = 1000 * (answered - painted)
    # From the start of the navigation: the paint, then the frames' own
    # interval, both the browser's.
    return {"fcp_ms": fcp, "text_shown_ms": fcp + waited,
            "press_wait_ms": waited, "clicks_ms": times,
            "sent": server.take_log(),
            "page_requests": [u.split("?")[0].replace(server.url, "/", 1)
                              for u in page_urls]}


def transfer(sample):
    """Bytes sent beyond the picture: (the page's own, the service
    worker's) and the names of what it was."""
    asked = list(sample["page_requests"])
    own = worker = 0
    for path, size in sample["sent"]:
        mine = path in asked
        if mine:
            asked.remove(path)
        if path.endswith("/" + PICTURE):
            continue
        if mine:
            own += size
        else:
            worker += size
    return own, worker


def measure(site, profile, served, rounds, clicks):
    folder = Path(tempfile.mkdtemp(prefix="jadwal-bench-web-"))
    try:
        shutil.copytree(site, folder / "site")
        (folder / "floor").mkdir()
        for name in ("web_floor.html", "web_floor.css"):
            shutil.copy(FLOOR / name, folder / "floor" / name)
        for name in (PICTURE, "question.svg"):
            shutil.copy(site / name, folder / "floor" / name)
        # The floor's gzipped copies, as the build writes the site's.
        for path in (folder / "floor").iterdir():
            if path.suffix in COMPRESSED:
                path.with_name(path.name + ".gz").write_bytes(
                    gzip.compress(path.read_bytes(), 9, mtime=0))
        server = Server(str(folder), SERVED[served])
        pages = {"jadwal": (server.url + "site/", True),
                 "floor": (server.url + "floor/web_floor.html", False)}
        samples = {which: [] for which in pages}
        with Chromium() as browser:
            # One load of each first, not counted: the browser's own start.
            for url, program in pages.values():
                load(browser, server, url, profile, 1, program)
            for number in range(rounds):
                for which, (url, program) in pages.items():
                    samples[which].append(
                        load(browser, server, url, profile, clicks, program))
                print(f"  web, {profile}, {served}: round {number + 1}/"
                      f"{rounds}", file=sys.stderr)
        server.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return samples


def paired(samples, key):
    return statistics.median(a[key] / b[key] for a, b in
                             zip(samples["jadwal"], samples["floor"]))


def paired_clicks(samples):
    return statistics.median(
        statistics.median(a["clicks_ms"]) / statistics.median(b["clicks_ms"])
        for a, b in zip(samples["jadwal"], samples["floor"]))


def report(name, samples, served, row, table_head):
    def median(which, key):
        return statistics.median(s[key] for s in samples[which])

    def clicks(which):
        return statistics.median(c for s in samples[which]
                                 for c in s["clicks_ms"])

    def ratio_row(metric, key, ratio, program=None, floor=None):
        program = median("jadwal", key) if program is None else program
        floor = median("floor", key) if floor is None else floor
        target = TARGETS.get(key)
        verdict = ""
        if target:
            verdict = "within" if ratio <= target else "OVER"
            verdict = f"{verdict} ({target:.2f}x)"
        return (f"| {metric} | {program:,.1f} | {floor:,.1f} | {ratio:.3f} | "
                f"{verdict} | |")

    sizes = {which: [transfer(s) for s in samples[which]]
             for which in samples}
    own = statistics.median(o for o, w in sizes["jadwal"])
    worker = statistics.median(w for o, w in sizes["jadwal"])
    floor_own = statistics.median(o + w for o, w in sizes["floor"])
    total = own + worker
    how = "gzipped" if SERVED[served] else "uncompressed"
    verdict = ""
    if SERVED[served]:
        verdict = "within" if total <= TRANSFER_LIMIT else "OVER"
        verdict += " (40 KB = 40,960)"
    jadwal_sent = sorted({p.rsplit("/", 1)[-1] or "/"
                          for s in samples["jadwal"] for p, _ in s["sent"]})
    lines = [f"### {name}", "", *table_head,
             ratio_row("**press at first paint → text shown** (ms from the "
                       "start)", "text_shown_ms",
                       paired(samples, "text_shown_ms")),
             ratio_row("first contentful paint (ms)", "fcp_ms",
                       paired(samples, "fcp_ms")),
             ratio_row("that press's wait: first frame to the frame with "
                       "its text (ms)", "press_wait_ms",
                       paired(samples, "press_wait_ms")),
             ratio_row("later click to the result repainted (ms)",
                       "click_ms", paired_clicks(samples), clicks("jadwal"),
                       clicks("floor")),
             row(f"sent beyond the picture, the page's own (bytes, {how})",
                 own, floor_own),
             f"| sent beyond the picture, with what the service worker keeps "
             f"(bytes, {how}) | {total:,.0f} | {floor_own:,.0f} | "
             f"{total / floor_own:.3f} | {verdict} | |",
             "",
             f"Ratios are medians of the rounds' own ratios (for clicks, of "
             f"each round's median click); the figures beside them are "
             f"medians of all samples. Rounds: {len(samples['jadwal'])}. "
             f"jadwal's files sent: {', '.join(jadwal_sent)}.",
             ""]
    return lines


# (profile, how the files are sent, the table's title)
RUNS = (
    ("loopback", "gzipped",
     "Browser build (headless Chromium, loopback, files sent gzipped)"),
    ("phone", "gzipped",
     "Browser build (headless Chromium, phone profile: 4x CPU slowdown, "
     "150 ms, 1.6 Mbit/s, 360 x 740; files sent gzipped)"),
    ("phone", "plain",
     "Browser build, phone profile, files sent as the README's server "
     "sends them (uncompressed)"),
)


def run(site, rounds, clicks, row, table_head):
    """Every run of RUNS: (raw samples, table lines)."""
    if not (site / "index.html").exists():
        sys.exit(f"{site} is missing: build the web preset first")
    raw, lines = {}, []
    for profile, served, title in RUNS:
        key = f"{profile}-{served}"
        raw[key] = measure(site, profile, served, rounds, clicks)
        lines += report(title, raw[key], served, row, table_head)
    return raw, lines
