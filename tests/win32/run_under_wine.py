#!/usr/bin/env python3
"""Runs one Windows test program under Wine on a private X display.

    run_under_wine.py --prefix DIR program.exe

The prefix is made on first use and kept, with Wine's own fonts ("MS Sans
Serif" among them, as Windows has it); the program's exit code is this
script's.
"""

import argparse
import os
import shutil
import subprocess
import sys

WINE_ENV = {
    "WINEDEBUG": "-all",
    # No Mono or Gecko: nothing here needs them, and their installers ask.
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
}


def start_display():
    """Xvfb on the first free display, which it names itself."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2048x1536x24",
         "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


WINE_FONTS = "/usr/share/wine/fonts"


def install_wine_fonts(prefix):
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    for name in os.listdir(WINE_FONTS):
        if not os.path.exists(os.path.join(fonts, name)):
            shutil.copy2(os.path.join(WINE_FONTS, name), fonts)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", required=True)
    parser.add_argument("program")
    args = parser.parse_args()

    server, display = start_display()
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=args.prefix, **WINE_ENV)
    try:
        if not os.path.exists(os.path.join(args.prefix, "system.reg")):
            subprocess.run(["wineboot", "--init"], env=env, check=True,
                           capture_output=True, timeout=240)
            subprocess.run(["wineserver", "-w"], env=env, timeout=240)
        install_wine_fonts(args.prefix)
        result = subprocess.run(["wine", args.program], env=env, timeout=120)
        return result.returncode
    finally:
        subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
        server.kill()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
