#!/usr/bin/env python3
"""Benchmarks jadwal against its bare-toolkit floors.

    python3 bench/run.py [--rounds N] [--clicks N]
                         [--only linux|windows|web|huge-text]
                         [--linux-build DIR] [--windows-build DIR]
                         [--web-build DIR] [--json FILE]

Builds are not made here: build both presets first (scripts/test.sh does).
Starts its own Xvfb display with openbox. For each build it launches the
program, its floor (the same window written plainly on the toolkit) and the
toolkit's limit (one empty window, nothing else) in turn under
bench/probe/xprobe.cpp, which times, as the X server sees it, the launch to
the window's first complete paint and to its last repaint, and each button
release to the result box's repaint, and reads the process's memory, the CPU
time it took to come up and the pixels of its window damaged until then (a
window sent to the X server twice counts twice). Each round starts every
program twice: with the pointer away from the window (the headline, with the
clicks), and with it resting on a button where the window appears, whose
hover look may then be painted once more. The Windows programs run under one Wine prefix, made as
the tests make theirs (with Wine's fonts), whose services a second, idle
Wine process keeps up. The Linux start-up is also counted in instructions
under callgrind (offscreen platform, ending after the first paint). Prints
medians and the ratios program/floor against the targets. The browser
build is measured in headless Chromium by bench/web.py.

The huge-text rows (--only huge-text, once each, Linux only) paste 1 MB and
then 10 MB into the result box of the Linux program and of its floor (a
plain QLineEdit): the CPU each uses while nothing happens, how long the
paste keeps it busy, how soon the next day button's text shows after it,
and the memory once that text is in, against the memory before any paste.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# The harness is in the tests folder; no __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(ROOT / "tests"))
from harness import wine  # noqa: E402
from harness.app import App  # noqa: E402
from harness.desktop import (Desktop, Timeout, resident_kib,  # noqa: E402
                             wait_for)
from harness.expected import CAPTION, PLACES, centre  # noqa: E402
from harness.targets import QtTarget  # noqa: E402

SCREEN = (1280, 1024)
# Client coordinates at 96 dpi: SENIN and SELASA, and the result box.
CLICK_POINTS = ["%d,%d" % centre(name) for name in ("cmdsenin",
                                                    "cmdselasa")]
RESULT_BOX = ",".join(str(v) for v in PLACES["txthasil"])

TARGETS = {
    "startup_ms": 1.05,
    "rss_up_kib": 1.05,
    "hwm_kib": 1.05,
    "click_ms": 1.2,
    # One full paint, then only what changes: no more than the floor sends.
    "damaged_up_px": 1.0,
}
WINDOWS_SIZE_LIMIT = 128 * 1024


class Wine:
    """A prefix of its own, with an idle process keeping the services up."""

    def __init__(self, desktop, idle_exe):
        self.folder = tempfile.mkdtemp(prefix="jadwal-bench-wine-")
        template = os.path.join(self.folder, "template")
        wine.make_template(template)
        self.prefix = wine.Prefix(template, os.path.join(self.folder,
                                                         "prefix"),
                                  desktop.env)
        self.env = self.prefix.env
        self.idle = subprocess.Popen(
            [wine.loader(), str(idle_exe)], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self.idle.kill()
        self.idle.wait()
        self.prefix.close()
        shutil.rmtree(self.folder, ignore_errors=True)


# Where the pointer rests while a program starts: off the window, in the
# screen's far corner; or on SELASA, in window pixels at 96 dpi.
POINTER_AWAY = (SCREEN[0] - 1, SCREEN[1] - 1)
POINTER_BUTTON = centre("cmdselasa")
PLACEMENTS = ("away", "button")


def probe(xprobe, command, env, clicks, pointer):
    arguments = [str(xprobe), "--title", CAPTION, "--clicks", str(clicks),
                 "--watch", RESULT_BOX, "--pointer", "%d,%d" % pointer]
    for point in CLICK_POINTS:
        arguments += ["--click", point]
    # The program's own output goes to a file: Wine services it may start
    # outlive it and would hold a pipe open.
    with tempfile.TemporaryFile("w+") as errors:
        result = subprocess.run(arguments + ["--"] + command, env=env,
                                stdout=subprocess.PIPE, stderr=errors,
                                text=True, timeout=120)
        if result.returncode != 0:
            errors.seek(0)
            raise RuntimeError(f"{' '.join(command)}: {errors.read().strip()}")
    return json.loads(result.stdout)


def measure(name, xprobe, commands, env, rounds, clicks):
    """commands: jadwal, floor and limit. Returns the samples by placement
    and program; the limit, which has no buttons, only with the pointer
    away."""
    samples = {placement: {which: [] for which in commands}
               for placement in PLACEMENTS}
    # Where each program's window came up last: the pointer rests on a
    # button of the next one there.
    where = {}
    # One round of each first, not counted: caches, fonts, Wine's first DLL
    # loads. The very first launch in a new Wine prefix may meet the desktop
    # process still starting: it may try again.
    for which, command in commands.items():
        for attempt in range(3):
            try:
                where[which] = probe(xprobe, command, env, 0,
                                     POINTER_AWAY)["window"]
                break
            except RuntimeError as error:
                print(f"  warm-up of {which} failed: {error}", file=sys.stderr)
        else:
            raise RuntimeError(f"{which} never came up")
    for round_number in range(rounds):
        for which, command in commands.items():
            away = probe(xprobe, command, env,
                         0 if which == "limit" else clicks, POINTER_AWAY)
            samples["away"][which].append(away)
            where[which] = away["window"]
            if which == "limit":
                continue
            left, top = where[which][:2]
            samples["button"][which].append(probe(
                xprobe, command, env, 0,
                (left + POINTER_BUTTON[0], top + POINTER_BUTTON[1])))
        print(f"  {name}: round {round_number + 1}/{rounds}", file=sys.stderr)
    samples["button"].pop("limit")
    return samples


def summarise(samples):
    summary = {}
    for which, runs in samples.items():
        clicks = [c for r in runs for c in r["clicks_ms"]]
        summary[which] = {
            "first_paint_ms": statistics.median(
                r["first_paint_ms"] for r in runs),
            "startup_ms": statistics.median(r["startup_ms"] for r in runs),
            "cpu_up_ms": statistics.median(r["cpu_up_ms"] for r in runs),
            "rss_up_kib": statistics.median(r["rss_up_kib"] for r in runs),
            "hwm_kib": statistics.median(r["hwm_kib"] for r in runs),
            "damaged_up_px": statistics.median(
                r["damaged_up_px"] for r in runs),
            "damaged_up_px_range": (min(r["damaged_up_px"] for r in runs),
                                    max(r["damaged_up_px"] for r in runs)),
            "click_ms": statistics.median(clicks) if clicks else 0.0,
            "startup_ms_spread": spread([r["startup_ms"] for r in runs]),
            "click_ms_spread": spread(clicks),
        }
    return summary


def spread(values):
    """The interquartile range, to tell a difference from noise."""
    if len(values) < 4:
        return 0.0
    quartiles = statistics.quantiles(values, n=4)
    return quartiles[2] - quartiles[0]


def callgrind_instructions(executable, rounds):
    counts = []
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    for _ in range(rounds):
        with tempfile.NamedTemporaryFile(suffix=".callgrind") as out:
            subprocess.run(
                ["valgrind", "--tool=callgrind",
                 f"--callgrind-out-file={out.name}", str(executable)],
                env=env, check=True, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, timeout=300)
            for line in Path(out.name).read_text().splitlines():
                if line.startswith("summary:"):
                    counts.append(int(line.split()[1]))
    return counts


def row(metric, program, floor, target=None, digits=0, limit=None):
    ratio = program / floor if floor else float("nan")
    verdict = ""
    if target is not None:
        verdict = "within" if ratio <= target else "OVER"
        verdict = f"{verdict} ({target:.2f}x)"
    shown_limit = "" if limit is None else f"{limit:,.{digits}f}"
    return (f"| {metric} | {program:,.{digits}f} | {floor:,.{digits}f} | "
            f"{ratio:.3f} | {verdict} | {shown_limit} |")


TABLE_HEAD = ["| metric | jadwal | floor | jadwal/floor | target | limit |",
              "|---|---|---|---|---|---|"]


def paired_ratio(samples, key):
    """The median of each round's jadwal/floor ratio: drift in the machine's
    load between rounds cancels out."""
    return statistics.median(
        a[key] / b[key] for a, b in zip(samples["jadwal"], samples["floor"]))


def damaged_range(summary):
    low, high = summary["damaged_up_px_range"]
    return f"{low:,}" if low == high else f"{low:,} to {high:,}"


def report(name, samples):
    away = summarise(samples["away"])
    button = summarise(samples["button"])
    program, floor, limit = away["jadwal"], away["floor"], away["limit"]
    target = TARGETS["startup_ms"]
    lines = [f"### {name}", "", *TABLE_HEAD,
             row("start-up to first complete paint (ms)",
                 program["first_paint_ms"], floor["first_paint_ms"], target,
                 1, limit["first_paint_ms"]),
             row("start-up to last repaint (ms)", program["startup_ms"],
                 floor["startup_ms"], target, 1, limit["startup_ms"]),
             row("start-up, the process's CPU time (ms)",
                 program["cpu_up_ms"], floor["cpu_up_ms"], target, 1,
                 limit["cpu_up_ms"]),
             row("click to result box repainted (ms)", program["click_ms"],
                 floor["click_ms"], TARGETS["click_ms"], 2),
             row("memory once up, VmRSS (KiB)", program["rss_up_kib"],
                 floor["rss_up_kib"], TARGETS["rss_up_kib"], 0,
                 limit["rss_up_kib"]),
             row("peak memory, VmHWM (KiB)", program["hwm_kib"],
                 floor["hwm_kib"], TARGETS["hwm_kib"], 0, limit["hwm_kib"]),
             row("window area damaged at start (pixels)",
                 program["damaged_up_px"], floor["damaged_up_px"],
                 TARGETS["damaged_up_px"], 0, limit["damaged_up_px"]),
             row("pointer on a button: start-up to first complete paint (ms)",
                 button["jadwal"]["first_paint_ms"],
                 button["floor"]["first_paint_ms"], target, 1),
             row("pointer on a button: start-up to last repaint (ms)",
                 button["jadwal"]["startup_ms"], button["floor"]["startup_ms"],
                 target, 1),
             row("pointer on a button: the process's CPU time (ms)",
                 button["jadwal"]["cpu_up_ms"], button["floor"]["cpu_up_ms"],
                 target, 1),
             "",
             f"With the pointer away: interquartile ranges start-up "
             f"{program['startup_ms_spread']:.2f} / "
             f"{floor['startup_ms_spread']:.2f} ms, click "
             f"{program['click_ms_spread']:.3f} / "
             f"{floor['click_ms_spread']:.3f} ms (jadwal / floor). Medians of "
             f"the rounds' own ratios, first complete paint / last repaint: "
             f"{paired_ratio(samples['away'], 'first_paint_ms'):.3f} / "
             f"{paired_ratio(samples['away'], 'startup_ms'):.3f} with the "
             f"pointer away, "
             f"{paired_ratio(samples['button'], 'first_paint_ms'):.3f} / "
             f"{paired_ratio(samples['button'], 'startup_ms'):.3f} with it on "
             f"a button. Damaged area per round: {damaged_range(program)} / "
             f"{damaged_range(floor)} pixels.", ""]
    return lines


# Huge text in the result box -------------------------------------------------

def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def busy_share(pid, seconds):
    """The share of one core the process uses over the next seconds."""
    before = cpu_seconds(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / seconds


def settle(pid, limit):
    """Seconds until the process has used under 2 % of a core for a whole
    half second, or None if it is still busy after limit seconds."""
    start = time.monotonic()
    while time.monotonic() - start < limit:
        if busy_share(pid, 0.5) < 0.02:
            return time.monotonic() - start - 0.5
    return None


def box_look(app):
    return app.screenshot().pixels(PLACES["txthasil"])


def huge_text_run(app, program):
    app.start(program)
    pid = app.process.pid
    settle(pid, 30)
    # What SENIN's text looks like in the box, the focus on SENIN.
    app.click("cmdsenin")
    settle(pid, 30)
    senin = list(box_look(app))
    idle_kib = resident_kib(pid)
    figures = {"idle_kib": idle_kib}
    desktop = app.desktop
    for megabytes in (1, 10):
        desktop.set_clipboard("x" * (megabytes << 20))
        desktop.act(*desktop.click_words(app.window, *app.at("txthasil")),
                    *desktop.keys_words("ctrl+a", "ctrl+v"))
        busy = settle(pid, 60)
        figures[f"paste_{megabytes}_s"] = busy
        # The focus stays in the box, its caret shown.
        figures[f"idle_cpu_{megabytes}"] = busy_share(pid, 5)
        figures[f"rss_{megabytes}_kib"] = resident_kib(pid)
        start = time.monotonic()
        app.click("cmdsenin")
        try:
            wait_for(lambda: list(box_look(app)) == senin,
                     "the text of SENIN in the box", 120)
            figures[f"next_text_{megabytes}_s"] = time.monotonic() - start
        except Timeout:
            figures[f"next_text_{megabytes}_s"] = None
        settle(pid, 60)
        figures[f"rss_after_{megabytes}_kib"] = resident_kib(pid)
    return figures


def huge_text(build):
    """The rows of the huge-text table, for jadwal and its floor."""
    results = {}
    for program in ("jadwal", "floor"):
        workdir = tempfile.mkdtemp(prefix="jadwal-bench-huge-")
        app = App(QtTarget({"jadwal": str(build / "jadwal"),
                            "floor": str(build / "bench" /
                                         "jadwal_floor_qt")}), workdir)
        try:
            results[program] = huge_text_run(app, program)
        finally:
            app.close()
            shutil.rmtree(workdir, ignore_errors=True)
        print(f"  huge text: {program} done", file=sys.stderr)

    def seconds(value):
        return "still busy" if value is None else f"{value:.2f}"

    def kib(value):
        return f"{value:,}"

    def line(metric, show):
        shown = [show(results[p]) for p in ("jadwal", "floor")]
        return f"| {metric} | {shown[0]} | {shown[1]} |"

    lines = ["### Huge text in the result box (Linux)", "",
             "| metric | jadwal | floor (plain QLineEdit) |", "|---|---|---|",
             line("memory before any paste, VmRSS (KiB)",
                  lambda r: kib(r["idle_kib"]))]
    for mb in (1, 10):
        lines += [
            line(f"{mb} MB pasted: busy until laid out (s)",
                 lambda r: seconds(r[f"paste_{mb}_s"])),
            line(f"{mb} MB in the focused box: CPU while idle (% of a core)",
                 lambda r: f"{100 * r[f'idle_cpu_{mb}']:.1f}"),
            line(f"{mb} MB in the box, VmRSS (KiB)",
                 lambda r: kib(r[f"rss_{mb}_kib"])),
            line(f"{mb} MB: the next day button's text shows after (s)",
                 lambda r: seconds(r[f"next_text_{mb}_s"])),
            line(f"{mb} MB: VmRSS once that text is in, over before any "
                 f"paste", lambda r: f"{r[f'rss_after_{mb}_kib'] / r['idle_kib']:.2f} x"),
        ]
    return results, lines + [""]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--clicks", type=int, default=10,
                        help="clicks per round")
    parser.add_argument("--callgrind-rounds", type=int, default=3)
    parser.add_argument("--only",
                        choices=("linux", "windows", "web", "huge-text"))
    parser.add_argument("--linux-build", type=Path,
                        default=ROOT / "build" / "linux")
    parser.add_argument("--windows-build", type=Path,
                        default=ROOT / "build" / "windows-x86")
    parser.add_argument("--web-build", type=Path,
                        default=ROOT / "build" / "web")
    parser.add_argument("--json", type=Path, help="write the raw samples here")
    options = parser.parse_args()

    raw = {}
    lines = []
    if options.only in (None, "web"):
        import web
        raw["web"], lines = web.run(options.web_build / "site",
                                    options.rounds, options.clicks, row,
                                    TABLE_HEAD)
        if options.only == "web":
            if options.json:
                options.json.write_text(json.dumps(raw, indent=1))
            print("\n".join(lines))
            return
    xprobe = options.linux_build / "bench" / "jadwal_bench_xprobe"
    if not xprobe.exists():
        sys.exit(f"{xprobe} is missing: build the linux preset first")
    if options.only in (None, "huge-text"):
        raw["huge_text"], huge_lines = huge_text(options.linux_build)
        lines += huge_lines
        if options.only == "huge-text":
            print("\n".join(lines))
            return
    desktop = Desktop(SCREEN, dpi=96)
    try:
        if options.only in (None, "linux"):
            build = options.linux_build
            samples = measure(
                "linux", xprobe,
                {"jadwal": [str(build / "jadwal")],
                 "floor": [str(build / "bench" / "jadwal_floor_qt")],
                 "limit": [str(build / "bench" / "jadwal_limit_qt")]},
                desktop.env, options.rounds, options.clicks)
            raw["linux"] = samples
            lines += report("Linux build (Qt 6, Xvfb + openbox)", samples)
            counts = {"jadwal": [], "floor": []}
            for _ in range(options.callgrind_rounds):
                counts["jadwal"] += callgrind_instructions(
                    build / "bench" / "jadwal_first_paint", 1)
                counts["floor"] += callgrind_instructions(
                    build / "bench" / "jadwal_floor_qt_first_paint", 1)
            raw["linux_callgrind"] = counts
            program_ir = statistics.median(counts["jadwal"])
            floor_ir = statistics.median(counts["floor"])
            lines += [*TABLE_HEAD,
                      row("start-up instructions to first paint (Ir)",
                          program_ir, floor_ir, TARGETS["startup_ms"]),
                      row("program file (bytes)",
                          (build / "jadwal").stat().st_size,
                          (build / "bench" / "jadwal_floor_qt").stat().st_size),
                      ""]
        if options.only in (None, "windows"):
            build = options.windows_build
            prefix = Wine(desktop, build / "bench" / "jadwal_bench_wine_idle.exe")
            try:
                bench = build / "bench"
                samples = measure(
                    "windows", xprobe,
                    {"jadwal": [wine.loader(), str(build / "jadwal.exe")],
                     "floor": [wine.loader(),
                               str(bench / "jadwal_floor_win32.exe")],
                     "limit": [wine.loader(),
                               str(bench / "jadwal_limit_win32.exe")]},
                    prefix.env, options.rounds, options.clicks)
            finally:
                prefix.close()
            raw["windows"] = samples
            lines += report("Windows build (Win32 under Wine 8, Xvfb + openbox)",
                            samples)
            program_size = (build / "jadwal.exe").stat().st_size
            floor_size = (build / "bench" / "jadwal_floor_win32.exe").stat().st_size
            verdict = "within" if program_size <= WINDOWS_SIZE_LIMIT else "OVER"
            lines += [*TABLE_HEAD,
                      f"| program file (bytes) | {program_size:,} | "
                      f"{floor_size:,} | {program_size / floor_size:.3f} | "
                      f"{verdict} (128 KiB = 131,072) | |", ""]
    finally:
        desktop.close()
    if options.json:
        options.json.write_text(json.dumps(raw, indent=1))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
