#!/usr/bin/env python3
"""Runs jadwal's end-to-end scenarios against one build.

  run_e2e.py --list | --list-groups [--target qt|wine]
  run_e2e.py --make-wine-template DIR
  run_e2e.py --target qt --program build/linux/jadwal --group tab
  run_e2e.py --target web --program build/web/site --group tab
  run_e2e.py --target firefox --program build/web/site --group tab
  run_e2e.py --target wine --program build/windows-x86/jadwal.exe \\
      --window-text build/windows-x86/tests/e2e/jadwal_window_text.exe \\
      --wine-template DIR --group letters [--scenario 'unique access letters']

The fault-injected twin, jadwal_put_fails, is taken from next to the
program. A failed scenario leaves a screenshot and the program's output in
--artifacts.
"""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import traceback
from pathlib import Path

# The harness is in the tests folder; no __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from e2e.scenarios import GROUPS, SCENARIOS  # noqa: E402
from harness import wine  # noqa: E402
from harness.app import App  # noqa: E402
from harness.firefox import Firefox  # noqa: E402
from harness.targets import QtTarget, WineTarget  # noqa: E402
from harness.web_app import ReadWebApp, WebApp, WebTarget  # noqa: E402


def programs_next_to(program):
    folder, name = os.path.split(os.path.abspath(program))
    stem, extension = os.path.splitext(name)
    return {"jadwal": os.path.join(folder, name),
            "put_fails": os.path.join(folder, stem + "_put_fails" + extension)}


def sites_next_to(site):
    """The site of jadwal (build/web/site) and, beside it, its fault-
    injected twin's (site-put_fails)."""
    site = os.path.abspath(site)
    return {"jadwal": site, "put_fails": site + "-put_fails"}


def make_target(args, scenario):
    if args.target == "web":
        return WebTarget(sites_next_to(args.program), orca=scenario.orca)
    if args.target == "firefox":
        return WebTarget(sites_next_to(args.program), Firefox)
    programs = programs_next_to(args.program)
    if args.target == "wine":
        return WineTarget(programs, args.wine_template, args.window_text,
                          decoder=scenario.decoder, dark=scenario.dark)
    return QtTarget(programs, reads_boxes=scenario.reads_boxes,
                    decoder=scenario.decoder, orca=scenario.orca,
                    dark=scenario.dark)


def file_name(text):
    return "".join(c if c.isalnum() else "-" for c in text).strip("-")


def run_scenario(args, scenario):
    os.makedirs(args.artifacts, exist_ok=True)
    # Inside the build tree, so that a Wine prefix can hard-link the
    # template's files.
    workdir = tempfile.mkdtemp(prefix=f"{args.target}-", dir=args.artifacts)
    app = None
    try:
        maker = App
        if args.target == "web":
            maker = ReadWebApp if scenario.orca else WebApp
        elif args.target == "firefox":
            maker = WebApp
        app = maker(make_target(args, scenario), workdir, scenario.scale)
        app.start(scenario.program)
        scenario.steps(app, app.target)
        return None
    except Exception as error:
        stem = os.path.join(args.artifacts, file_name(
            f"{args.target} {scenario.group} {scenario.name}"))
        if app is not None:
            app.save_artifacts(stem)
            orca = getattr(app.target, "orca", None)
            if orca is not None:
                orca.keep(stem)
        if isinstance(error, AssertionError):
            return str(error)
        return traceback.format_exc()
    finally:
        if app is not None:
            app.close()
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list-groups", action="store_true")
    parser.add_argument("--list", action="store_true",
                        help="the table: group, scenario, where it differs")
    parser.add_argument("--make-wine-template", metavar="DIR")
    parser.add_argument("--target", choices=["wine", "qt", "web", "firefox"])
    parser.add_argument("--program", help="the program; for web and "
                                          "firefox, its site folder")
    parser.add_argument("--window-text", help="jadwal_window_text.exe (Wine)")
    parser.add_argument("--wine-template", help="the prefix to copy (Wine)")
    parser.add_argument("--group", choices=GROUPS)
    parser.add_argument("--scenario", help="only the scenario of this name")
    parser.add_argument("--artifacts", default=os.path.join(
        tempfile.gettempdir(), "jadwal-e2e"))
    args = parser.parse_args()

    if args.list_groups:
        # With --target, only the groups that have scenarios for it.
        print(";".join(g for g in GROUPS if not args.target or any(
            s.group == g and args.target in s.targets for s in SCENARIOS)))
        return 0
    if args.list:
        for s in SCENARIOS:
            differs = f"  [differs: {s.differs}]" if s.differs else ""
            if len(s.targets) == 1:
                differs += f"  [{s.targets[0]} only]"
            print(f"{s.group:9} {s.name}{differs}")
        return 0
    if args.make_wine_template:
        wine.make_template(args.make_wine_template)
        return 0
    if not (args.target and args.program and (args.group or args.scenario)):
        parser.error("--target, --program and --group or --scenario needed")
    if args.target == "wine" and not (args.window_text and args.wine_template):
        parser.error("--window-text and --wine-template needed for Wine")

    # A ctest timeout sends SIGTERM: still tear the desktops down.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(124))

    chosen = [s for s in SCENARIOS
              if args.target in s.targets
              and (not args.group or s.group == args.group)
              and (not args.scenario or s.name == args.scenario)]
    if not chosen:
        parser.error("no such scenario")
    failures = 0
    for scenario in chosen:
        fault = run_scenario(args, scenario)
        verdict = "ok" if fault is None else "FAILED"
        print(f"{args.target}: {scenario.group}: {scenario.name}: {verdict}",
              flush=True)
        if fault is not None:
            failures += 1
            print("    " + fault.replace("\n", "\n    "), flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
