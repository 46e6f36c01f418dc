#!/usr/bin/env python3
"""Runs jadwal_soak.exe under Wine on a private desktop and prefix.

    run_win32_soak.py --program jadwal_soak.exe --template DIR --workdir DIR
                      (--template-only | --soak | --leak-controls)

--template-only makes the Wine prefix the other runs copy (a test fixture).
--soak: 100,000 presses with cancelled exit questions; nothing may grow and
the result box must hold the last pressed text. --leak-controls: short soaks
that each leak one kind of object on purpose; each must be caught.
"""

import argparse
import shutil
import subprocess
import sys
from pathlib import Path

# The harness is in the tests folder; no __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from harness import wine  # noqa: E402
from harness.desktop import Desktop  # noqa: E402

CLEAN, GROWN = 0, 3
# The kind each deliberate leak must show up as: a leaked window and a
# leaked icon are both USER objects.
LEAK_KINDS = {"gdi": "gdi", "user": "user", "icon": "user",
              "handle": "handle", "memory": "memory"}


def run_soak(prefix, program, arguments, timeout):
    result = subprocess.run(["wine", program] + arguments, env=prefix.env,
                            capture_output=True, text=True, timeout=timeout)
    print(f"$ jadwal_soak.exe {' '.join(arguments)}\n{result.stdout}",
          end="", flush=True)
    return result.returncode, result.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--workdir", required=True)
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--template-only", action="store_true")
    mode.add_argument("--soak", action="store_true")
    mode.add_argument("--leak-controls", action="store_true")
    options = parser.parse_args()

    wine.make_template(options.template)
    if options.template_only:
        return 0
    workdir = Path(options.workdir)
    shutil.rmtree(workdir, ignore_errors=True)
    workdir.mkdir(parents=True)
    desktop = Desktop()
    prefix = None
    failures = []
    try:
        prefix = wine.Prefix(options.template, workdir / "prefix",
                             desktop.env)
        if options.soak:
            code, out = run_soak(prefix, options.program,
                                 ["--presses", "100000"], timeout=600)
            if code != CLEAN:
                failures.append(f"the soak ended with {code}: "
                                f"{out.strip().splitlines()[-1:]}")
        else:
            for kind, shows_as in LEAK_KINDS.items():
                code, out = run_soak(
                    prefix, options.program,
                    ["--presses", "3000", "--warmup", "200",
                     "--question-every", "500", "--leak", kind], timeout=300)
                grown = next((line.split(":", 1)[1].split() for line in
                              out.splitlines() if line.startswith("grown:")),
                             [])
                if code != GROWN or shows_as not in grown:
                    failures.append(f"a deliberate {kind} leak went unnoticed "
                                    f"(exit {code}, grown {grown})")
    finally:
        if prefix:
            prefix.close()
        desktop.close()
        shutil.rmtree(workdir, ignore_errors=True)
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
