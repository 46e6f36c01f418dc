#!/usr/bin/env python3
"""The Windows Installer package under Wine, in a fresh prefix on a private
X display: a silent install, the installed program's window, the Start-menu
shortcut and the Apps entry; a later version replacing it (a major upgrade);
and a silent uninstall that leaves no file and no registry entry behind.

    msi_test.py --msi jadwal-1.0.0.msi --version 1.0.0 --program jadwal.exe
                --work DIR
"""

import argparse
import os
import pwd
import re
import shutil
import subprocess
import sys
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tests"))
sys.path.insert(0, os.path.join(ROOT, "packaging"))

from harness import wine as harness_wine  # noqa: E402
from harness.desktop import Desktop, wait_for  # noqa: E402
from harness.expected import CAPTION  # noqa: E402
import make_msi  # noqa: E402

# A fresh 32-bit prefix, with no menu entries for the host's desktop from
# the shortcuts the package makes (the harness's Wine settings see to that).
WINE_ENV = dict(harness_wine.ENV, WINEARCH="win32")
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
INSTALL_DIR = os.path.join("drive_c", "Program Files", "jadwal")
# Windows puts a per-machine shortcut into the common Programs folder; Wine 8
# puts it into the user's whatever ALLUSERS says. Either is jadwal's.
SHORTCUTS = [
    os.path.join("drive_c", "ProgramData", "Microsoft", "Windows",
                 "Start Menu", "Programs", "jadwal.lnk"),
    os.path.join("drive_c", "users", pwd.getpwuid(os.getuid()).pw_name,
                 "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                 "Programs", "jadwal.lnk"),
]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def packed(code):
    """A GUID as the Installer writes it into its registry key names."""
    hex_ = uuid.UUID(code).hex.upper()
    swapped = "".join(hex_[i + 1] + hex_[i] for i in range(16, 32, 2))
    return hex_[7::-1] + hex_[11:7:-1] + hex_[15:11:-1] + swapped


class Wine:
    def __init__(self, desktop, prefix):
        self.desktop = desktop
        self.prefix = prefix
        self.env = dict(desktop.env, WINEPREFIX=prefix, **WINE_ENV)

    def run(self, *args, timeout=240):
        return subprocess.run(list(args), env=self.env, capture_output=True,
                              text=True, errors="replace", timeout=timeout)

    def settle(self):
        """Waits for every Wine process to end, and so for the registry to be
        written to its files."""
        self.run("wineserver", "-w")

    def msiexec(self, *args):
        result = self.run("wine", "msiexec", *args)
        self.settle()
        return result.returncode

    def uninstall_entries(self):
        """Product code -> the entry's values, for every jadwal entry."""
        out = self.run("wine", "reg", "query", UNINSTALL, "/s").stdout
        entries = {}
        for block in re.split(r"\r?\n(?=HKEY_)", out):
            lines = block.strip().splitlines()
            if not lines:
                continue
            values = {}
            for line in lines[1:]:
                parts = line.strip().split(None, 2)
                if len(parts) >= 2:
                    values[parts[0]] = parts[2] if len(parts) == 3 else ""
            if values.get("DisplayName") == "jadwal":
                entries[lines[0].rsplit("\\", 1)[-1]] = values
        return entries

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def shortcuts(self):
        return [s for s in SHORTCUTS if os.path.exists(self.path(s))]

    def registry_text(self):
        text = ""
        for name in ("system.reg", "user.reg", "userdef.reg"):
            with open(self.path(name), encoding="utf-8",
                      errors="replace") as f:
                text += f.read()
        return text


def check_installed(wine, version, product_code):
    exe = wine.path(os.path.join(INSTALL_DIR, "jadwal.exe"))
    check(os.path.isfile(exe), f"{version}: jadwal.exe is in Program Files\\jadwal")
    check(os.path.isfile(wine.path(os.path.join(INSTALL_DIR, "LICENSE.txt"))),
          f"{version}: the licence is beside it")
    shortcuts = wine.shortcuts()
    check(len(shortcuts) == 1, f"{version}: one Start-menu shortcut "
                               f"({shortcuts})")
    if shortcuts:
        with open(wine.path(shortcuts[0]), "rb") as f:
            link = f.read()
        check(b"jadwal.exe" in link or "jadwal.exe".encode("utf-16-le") in link,
              f"{version}: the shortcut starts jadwal.exe")
        check("jadwal.ico".encode("utf-16-le") in link or b"jadwal.ico" in link,
              f"{version}: the shortcut has the program's icon")
    # For all users: the machine's own (LocalSystem's) Installer keys hold
    # the product, not the user's.
    with open(wine.path("system.reg"), encoding="utf-8",
              errors="replace") as f:
        machine = f.read()
    check(f"\\\\S-1-5-18\\\\Products\\\\{packed(product_code)}" in machine,
          f"{version}: installed for all users of the machine")
    entries = wine.uninstall_entries()
    check(list(entries) == ["{" + product_code + "}"],
          f"{version}: one Apps entry, this version's ({list(entries)})")
    entry = next(iter(entries.values()), {})
    check(entry.get("DisplayVersion") == version,
          f"{version}: the entry's version is {entry.get('DisplayVersion')}")
    check(entry.get("Publisher") == "jadwal developers",
          f"{version}: the entry's publisher is {entry.get('Publisher')}")
    icon = wine.path(os.path.join("drive_c", "windows", "Installer",
                                  "{" + product_code + "}", "jadwal.ico"))
    check(os.path.isfile(icon), f"{version}: the entry's icon is kept")


def check_window(wine, desktop):
    program = "C:\\Program Files\\jadwal\\jadwal.exe"
    process = subprocess.Popen(["wine", program], env=wine.env,
                               stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = desktop.window_named(CAPTION, timeout=60)
        check(bool(window), "the installed program shows its window")
        desktop.run("wmctrl", "-c", CAPTION, check=False)
        wait_for(lambda: process.poll() is not None,
                 "the program to end once its window is closed", 30)
        check(process.returncode == 0, "the program ends with exit code 0")
    finally:
        if process.poll() is None:
            process.kill()
        wine.settle()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--msi", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    # A later version of the same program, made the same way.
    major, minor, patch = (int(p) for p in args.version.split("."))
    later = f"{major}.{minor}.{patch + 1}"
    later_msi = os.path.join(args.work, f"jadwal-{later}.msi")
    subprocess.run([sys.executable, make_msi.__file__, "--version", later,
                    "--program", args.program,
                    "--icon", os.path.join(ROOT, "resources", "jadwal.ico"),
                    "--license", os.path.join(ROOT, "LICENSE"),
                    "--source-date-epoch", "0", "--output", later_msi],
                   check=True)
    codes = {v: make_msi.product_code(v) for v in (args.version, later)}

    desktop = Desktop()
    try:
        wine = Wine(desktop, os.path.join(args.work, "prefix"))
        boot = wine.run("wineboot", "--init")
        wine.settle()
        if boot.returncode != 0:
            sys.exit(f"wineboot failed:\n{boot.stderr}")

        check(wine.msiexec("/i", args.msi, "/qn") == 0,
              f"msiexec /i jadwal-{args.version}.msi /qn succeeds")
        check_installed(wine, args.version, codes[args.version])
        check_window(wine, desktop)

        check(wine.msiexec("/i", later_msi, "/qn") == 0,
              f"msiexec /i jadwal-{later}.msi /qn succeeds")
        check_installed(wine, later, codes[later])

        check(wine.msiexec("/x", later_msi, "/qn") == 0,
              f"msiexec /x jadwal-{later}.msi /qn succeeds")
        leftovers = []
        for folder, _, files in os.walk(wine.path("drive_c")):
            for name in files + [os.path.basename(folder)]:
                if "jadwal" in name.lower():
                    leftovers.append(os.path.join(folder, name))
        check(not os.path.exists(wine.path(INSTALL_DIR)),
              "the install folder is gone")
        check(not wine.shortcuts(), "the shortcut is gone")
        check(not leftovers, f"no file of jadwal's is left ({leftovers})")
        check(not wine.uninstall_entries(), "no Apps entry is left")
        registry = wine.registry_text()
        names = ["jadwal", packed(str(make_msi.UPGRADE_CODE))]
        for code in codes.values():
            names += [code, packed(code)]
        left = sorted({n for n in names if n.lower() in registry.lower()})
        check(not left, f"the registry holds nothing of jadwal's ({left})")
    finally:
        subprocess.run(["wineserver", "-k"], env=dict(
            desktop.env, WINEPREFIX=os.path.join(args.work, "prefix")),
            capture_output=True)
        desktop.close()

    if failures:
        sys.exit(f"{len(failures)} check(s) failed")
    shutil.rmtree(args.work, ignore_errors=True)


if __name__ == "__main__":
    main()
