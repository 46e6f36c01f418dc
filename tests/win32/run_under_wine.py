#!/usr/bin/env python3
"""Runs one Windows test program under Wine on a private X display.

    run_under_wine.py --prefix DIR program.exe

The prefix (the one the other Wine runs copy, with its fonts) is made on
first use and kept; the program's exit code is this script's.
"""

import argparse
import subprocess
import sys
from pathlib import Path

# The harness is in the tests folder; no __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from harness import wine  # noqa: E402
from harness.desktop import Desktop  # noqa: E402

# Room for the window at the highest dpi the programs try.
SCREEN = (2048, 1536)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", required=True)
    parser.add_argument("program")
    args = parser.parse_args()

    wine.make_template(args.prefix)
    desktop = Desktop(SCREEN, window_manager=False)
    prefix = None
    try:
        prefix = wine.Prefix(args.prefix, None, desktop.env, keep=True)
        return subprocess.run(["wine", args.program], env=prefix.env,
                              timeout=120).returncode
    finally:
        if prefix:
            prefix.close()
        desktop.close()


if __name__ == "__main__":
    sys.exit(main())
