"""Wine for the Windows build: one environment, one template prefix with the
fonts Windows has, and private copies of it for each run.

    make_template(template_dir)      # slow (wineboot): once, as a fixture
    prefix = Prefix(template_dir, workdir / "prefix", desktop.env)
    try:
        subprocess.run(["wine", "jadwal.exe"], env=prefix.env)
    finally:
        prefix.close()               # ends its wineserver, removes the copy
"""

import os
import shutil
import subprocess
from pathlib import Path

from harness.desktop import Desktop

ENV = {
    "WINEDEBUG": "-all",
    # No Mono or Gecko: nothing here needs them, and their installers ask;
    # no menu entries or file associations written for the programs run.
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
}
TEMPLATE_MARK = "jadwal-e2e-template"
FONTS = "/usr/share/wine/fonts"


def version():
    return subprocess.run(["wine", "--version"], capture_output=True,
                          text=True, check=True).stdout.strip()


def loader():
    """The Wine loader itself: Debian's /usr/bin/wine is a shell script in
    front of it, which a measurement would count too."""
    path = Path("/usr/lib/wine/wine")
    return str(path) if path.exists() else "wine"


def make_template(prefix):
    """Creates the prefix every Wine run copies, unless it is there already
    for this Wine; slow, so done once."""
    prefix = str(prefix)
    mark = os.path.join(prefix, TEMPLATE_MARK)
    made_for = version() + ", with Wine's fonts"
    if os.path.exists(mark) and open(mark).read() == made_for:
        return
    shutil.rmtree(prefix, ignore_errors=True)
    desktop = Desktop()
    try:
        env = dict(desktop.env, WINEPREFIX=prefix, **ENV)
        subprocess.run(["wineboot", "--init"], env=env, check=True,
                       capture_output=True, timeout=240)
        subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=240)
    finally:
        desktop.close()
    install_fonts(prefix)
    with open(mark, "w") as out:
        out.write(made_for)


def install_fonts(prefix):
    """Gives the prefix the fonts Windows has and Debian's Wine does not
    find on its own, "MS Sans Serif" among them (package fonts-wine)."""
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    for name in os.listdir(FONTS):
        shutil.copy2(os.path.join(FONTS, name), fonts)


def copy_prefix(template, prefix):
    """A private prefix, and so a private wineserver, for one run.

    The registry is copied; the rest (some 600 MB that a run only reads) is
    hard-linked, or symlinked across file systems.
    """
    template, prefix = str(template), str(prefix)
    if not os.path.exists(os.path.join(template, TEMPLATE_MARK)):
        raise RuntimeError(f"no Wine template prefix at {template}")
    shutil.rmtree(prefix, ignore_errors=True)
    try:
        subprocess.run(["cp", "-al", template, prefix], check=True,
                       capture_output=True)
    except subprocess.CalledProcessError:
        shutil.rmtree(prefix, ignore_errors=True)
        subprocess.run(["cp", "-as", os.path.abspath(template), prefix],
                       check=True, capture_output=True)
    for name in ("system.reg", "user.reg", "userdef.reg"):
        path = os.path.join(prefix, name)
        os.unlink(path)
        shutil.copy2(os.path.join(template, name), path)


class Prefix:
    """A private copy of the template, used on one desktop: env runs Wine
    programs in it. close() ends its wineserver and removes the copy;
    keep=True uses the template itself and keeps it."""

    def __init__(self, template, path, desktop_env, keep=False):
        self.path = str(template if keep else path)
        self.keep = keep
        if not keep:
            copy_prefix(template, self.path)
        self.env = dict(desktop_env, WINEPREFIX=self.path, **ENV)

    def run(self, *args, timeout=60):
        """Runs a Wine command (wine, reg ...) in the prefix; its result."""
        return subprocess.run(list(args), env=self.env, capture_output=True,
                              timeout=timeout)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, check=False,
                       capture_output=True, timeout=60)
        if not self.keep:
            shutil.rmtree(self.path, ignore_errors=True)
