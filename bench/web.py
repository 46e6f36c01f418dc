"""The browser build against its floor (bench/floor/web_floor.html), in
headless Chromium, on loopback and under a phone's profile.

Both sites are served by one server on 127.0.0.1 that gzips what a web
server would (HTML, CSS, JavaScript, wasm, SVG, the manifest) and counts the
bytes of every response body it sends. Each round loads jadwal, then the
floor, each in a fresh browser context (no cache, no service worker, nothing
stored from before) and a fresh tab with the cache off. A script put into
the page before its own (the same for both) reports the first contentful
paint, the time stamp of each click, and when the result box's new text has
been painted: a frame after its value was set, then a task after that frame.
The first press is made as soon as the first contentful paint is reported;
the later clicks once the page has loaded (and jadwal's program attached).
"""

import functools
import gzip
import http.server
import json
import shutil
import statistics
import sys
import tempfile
import threading
from pathlib import Path

from harness.browser import SITE_TYPES, Chromium
from harness.desktop import wait_for
from harness.expected import NARROW_PLACES, PLACES, TEXTS

ROOT = Path(__file__).resolve().parent.parent
FLOOR = ROOT / "bench" / "floor"

TARGETS = {"fcp_ms": 1.05, "first_press_ms": 1.5, "click_ms": 1.2}
TRANSFER_LIMIT = 40 * 1024
PICTURE = "background.jpg"
# name: viewport (CSS pixels), mobile, CPU slowdown, network conditions
# (latency in ms, bytes per second each way) or None for plain loopback.
PROFILES = {
    "loopback": ((437, 333), False, 1, None),
    # 1.6 Mbit/s is 200,000 bytes a second.
    "phone": ((360, 740), True, 4, (150, 200_000)),
}
COMPRESSED = {".html", ".css", ".js", ".wasm", ".svg", ".webmanifest"}

# Put into the page once it has painted; reports through the binding.
PROBE = r"""
(function() {
  var report = function(what) { window.benchProbe(JSON.stringify(what)); };
  new PerformanceObserver(function(list) {
    for (var entry of list.getEntries())
      if (entry.name === 'first-contentful-paint')
        report({kind: 'fcp', t: entry.startTime});
  }).observe({type: 'paint', buffered: true});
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
    """Serves a folder on 127.0.0.1 as a web server would, gzipped where
    it pays; log lists (path, body bytes) of every response."""

    def __init__(self, folder):
        self.log = []
        self.lock = threading.Lock()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = SITE_TYPES

            def log_message(self, *args):
                pass

            def do_GET(self):
                path = self.translate_path(self.path)
                if Path(path).is_dir():
                    path = str(Path(path) / "index.html")
                try:
                    body = Path(path).read_bytes()
                except OSError:
                    self.send_error(404)
                    return
                gzipped = (Path(path).suffix in COMPRESSED and "gzip" in
                           self.headers.get("Accept-Encoding", ""))
                if gzipped:
                    body = gzip.compress(body, 6, mtime=0)
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Length", str(len(body)))
                if gzipped:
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
        # Posted in one go: the first press goes out as soon as the paint
        # is reported.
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


def load(browser, server, url, profile, clicks, program):
    """One page load in a fresh tab: its figures and what it was sent."""
    places = PLACES if profile == "loopback" else NARROW_PLACES
    tab = Tab(browser, profile)
    try:
        server.take_log()
        tab.browser.post("Page.navigate", {"url": url}, tab.session)
        tab.browser.wait_event(
            "Page.lifecycleEvent", tab.session,
            lambda e: e["name"] == "firstContentfulPaint", 60)
        # Put in only now: the page's load runs without it.
        tab.send("Runtime.evaluate", {"expression": PROBE})
        fcp = tab.report("fcp")["t"]
        tab.click(*centre(places, "cmdsenin"))
        pressed = tab.report("click")["t"]
        result = tab.report("result", 60.0)
        if result["text"] != TEXTS["cmdsenin"]:
            raise RuntimeError(f"{url}: the first press gave "
                               f"{result['text']!r}")
        first_press = result["t"] - pressed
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
    return {"fcp_ms": fcp, "first_press_ms": first_press,
            "clicks_ms": times, "sent": server.take_log(),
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


def measure(site, profile, rounds, clicks):
    folder = Path(tempfile.mkdtemp(prefix="jadwal-bench-web-"))
    try:
        shutil.copytree(site, folder / "site")
        (folder / "floor").mkdir()
        for name in ("web_floor.html", "web_floor.css"):
            shutil.copy(FLOOR / name, folder / "floor" / name)
        for name in (PICTURE, "question.svg"):
            shutil.copy(site / name, folder / "floor" / name)
        server = Server(str(folder))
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
                print(f"  web, {profile}: round {number + 1}/{rounds}",
                      file=sys.stderr)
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


def report(name, samples, row, table_head):
    def median(which, key):
        return statistics.median(s[key] for s in samples[which])

    def clicks(which):
        return statistics.median(c for s in samples[which]
                                 for c in s["clicks_ms"])

    def ratio_row(metric, key, program, floor, ratio):
        target = TARGETS[key]
        verdict = "within" if ratio <= target else "OVER"
        return (f"| {metric} | {program:,.1f} | {floor:,.1f} | {ratio:.3f} | "
                f"{verdict} ({target:.2f}x) | |")

    sizes = {which: [transfer(s) for s in samples[which]]
             for which in samples}
    own = statistics.median(o for o, w in sizes["jadwal"])
    worker = statistics.median(w for o, w in sizes["jadwal"])
    floor_own = statistics.median(o + w for o, w in sizes["floor"])
    total = own + worker
    verdict = "within" if total <= TRANSFER_LIMIT else "OVER"
    jadwal_sent = sorted({p.rsplit("/", 1)[-1] or "/"
                          for s in samples["jadwal"] for p, _ in s["sent"]})
    lines = [f"### {name}", "", *table_head,
             ratio_row("first contentful paint (ms)", "fcp_ms",
                       median("jadwal", "fcp_ms"), median("floor", "fcp_ms"),
                       paired(samples, "fcp_ms")),
             ratio_row("first press, at the first paint, to its result "
                       "painted (ms)", "first_press_ms",
                       median("jadwal", "first_press_ms"),
                       median("floor", "first_press_ms"),
                       paired(samples, "first_press_ms")),
             ratio_row("click to the result repainted (ms)", "click_ms",
                       clicks("jadwal"), clicks("floor"),
                       paired_clicks(samples)),
             row("sent beyond the picture, the page's own (bytes, gzipped)",
                 own, floor_own),
             f"| sent beyond the picture, with what the service worker keeps "
             f"(bytes, gzipped) | {total:,.0f} | {floor_own:,.0f} | "
             f"{total / floor_own:.3f} | {verdict} (40 KB = 40,960) | |",
             "",
             f"Ratios are medians of the rounds' own ratios (for clicks, of "
             f"each round's median click); the figures beside them are "
             f"medians of all samples. Rounds: {len(samples['jadwal'])}. "
             f"jadwal's files sent: {', '.join(jadwal_sent)}.",
             ""]
    return lines


def run(site, rounds, clicks, row, table_head):
    """Both profiles: (raw samples, table lines)."""
    if not (site / "index.html").exists():
        sys.exit(f"{site} is missing: build the web preset first")
    raw, lines = {}, []
    for profile, title in (
            ("loopback", "Browser build (headless Chromium, loopback)"),
            ("phone", "Browser build (headless Chromium, phone profile: 4x "
                      "CPU slowdown, 150 ms, 1.6 Mbit/s, 360 x 740)")):
        raw[profile] = measure(site, profile, rounds, clicks)
        lines += report(title, raw[profile], row, table_head)
    return raw, lines
