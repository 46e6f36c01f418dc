"""The two builds the scenarios run against: the Windows program under Wine
and the native Qt program. Only what really differs between them lives here.
"""

import os
import shutil
import subprocess

from desktop import Desktop, spawn
from screen_reader import ScreenReader

WINE_ENV = {
    "WINEDEBUG": "-all",
    # No Mono or Gecko: the program needs neither, and their installers ask.
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
}
TEMPLATE_MARK = "jadwal-e2e-template"
WINE_FONTS = "/usr/share/wine/fonts"


def wine_version():
    return subprocess.run(["wine", "--version"], capture_output=True,
                          text=True, check=True).stdout.strip()


def make_wine_template(prefix):
    """Creates the prefix every Wine run copies; slow, so done once."""
    mark = os.path.join(prefix, TEMPLATE_MARK)
    version = wine_version() + ", with Wine's fonts"
    if os.path.exists(mark) and open(mark).read() == version:
        return
    shutil.rmtree(prefix, ignore_errors=True)
    desktop = Desktop()
    try:
        env = dict(desktop.env, WINEPREFIX=prefix, **WINE_ENV)
        subprocess.run(["wineboot", "--init"], env=env, check=True,
                       capture_output=True, timeout=240)
        subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=240)
    finally:
        desktop.close()
    install_wine_fonts(prefix)
    with open(mark, "w") as out:
        out.write(version)


def install_wine_fonts(prefix):
    """Gives the prefix the fonts Windows has and Debian's Wine does not
    find on its own, "MS Sans Serif" among them (package fonts-wine)."""
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    for name in os.listdir(WINE_FONTS):
        shutil.copy2(os.path.join(WINE_FONTS, name), fonts)


def copy_wine_prefix(template, prefix):
    """A private prefix, and so a private wineserver, for one run.

    The registry is copied; the rest (some 600 MB that a run only reads) is
    hard-linked, or symlinked across file systems.
    """
    if not os.path.exists(os.path.join(template, TEMPLATE_MARK)):
        raise RuntimeError(f"no Wine template prefix at {template}")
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


class WineTarget:
    name = "wine"
    # Win32's dialog keys: a plain letter presses a button too (when a
    # button has the focus), and the pressed button takes the focus.
    plain_letters = True
    letter_moves_focus = True

    def __init__(self, programs, template, window_text):
        self.programs = programs
        self.template = template
        self.window_text = window_text
        self.prefix = None
        self.env = None

    def prepare(self, desktop, workdir, scale, reads_boxes, decoder):
        self.prefix = os.path.join(workdir, "prefix")
        shutil.rmtree(self.prefix, ignore_errors=True)
        copy_wine_prefix(self.template, self.prefix)
        self.env = dict(desktop.env, WINEPREFIX=self.prefix, **WINE_ENV)
        if not decoder:
            # WIC, Windows' own picture decoders, switched off.
            self.env["WINEDLLOVERRIDES"] += ";windowscodecs=d"
        if scale != 1:
            subprocess.run(
                ["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                 "LogPixels", "/t", "REG_DWORD", "/d", str(round(96 * scale)),
                 "/f"], env=self.env, check=True, capture_output=True,
                timeout=60)

    def launch(self, program, log):
        return spawn(["wine", self.programs[program]], self.env, stdout=log,
                     stderr=log)

    def box_texts(self, title):
        """The texts of the box's controls, read from inside Wine."""
        result = subprocess.run(["wine", self.window_text, title],
                                env=self.env, capture_output=True, timeout=60)
        if result.returncode != 0:
            return None
        lines = result.stdout.decode("utf-8", errors="replace").splitlines()
        return [line.partition("\t")[2] for line in lines]

    def close(self):
        if self.env:
            subprocess.run(["wineserver", "-k"], env=self.env, check=False,
                           capture_output=True, timeout=60)
        if self.prefix:
            shutil.rmtree(self.prefix, ignore_errors=True)


class QtTarget:
    name = "qt"
    # Qt: only Alt+letter, and an access letter clicks without moving the
    # focus; a shared one only moves the focus (see the letters scenarios).
    plain_letters = False
    letter_moves_focus = False

    def __init__(self, programs):
        self.programs = programs
        self.reader = None
        self.env = None

    def prepare(self, desktop, workdir, scale, reads_boxes, decoder):
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb")
        if not decoder:
            env = self.without_image_plugins(env, workdir)
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        if reads_boxes:
            self.reader = ScreenReader(env)
            env = self.reader.program_env
        else:
            env["NO_AT_BRIDGE"] = "1"
        self.env = env

    def without_image_plugins(self, env, workdir):
        """Copies of the programs whose qt.conf points Qt at a plugin
        folder without image formats; the platform plugins come from their
        own place."""
        folder = os.path.join(workdir, "no-image-plugins")
        os.makedirs(os.path.join(folder, "plugins"), exist_ok=True)
        with open(os.path.join(folder, "qt.conf"), "w") as conf:
            conf.write(f"[Paths]\nPlugins={folder}/plugins\n")
        for name, path in self.programs.items():
            if os.path.exists(path):
                self.programs[name] = shutil.copy2(path, folder)
        installed = subprocess.run(
            ["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], capture_output=True,
            text=True, check=True).stdout.strip()
        return dict(env, QT_QPA_PLATFORM_PLUGIN_PATH=os.path.join(installed,
                                                                  "platforms"))

    def launch(self, program, log):
        return spawn([self.programs[program]], self.env, stdout=log,
                     stderr=log)

    def box_texts(self, title):
        """The texts in the box, as a screen reader reads them."""
        return [name for _, name in self.reader.texts(title)]

    def close(self):
        if self.reader:
            self.reader.close()
