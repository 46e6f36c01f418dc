"""The desktop builds a test runs: the Windows program under Wine and the
native Qt program (the browser's is web_app's). Only what really differs
between them lives here; App starts either the same way:

    target.prepare(desktop, workdir, scale)   # a Wine prefix, Qt's settings
    process = target.launch("jadwal", log)    # programs: name -> file
    target.box_texts("informasi")             # if made to read boxes
    target.screen_reader().read(CAPTION)      # the window as a reader has it
    target.close()

Neither toolkit copies a message box's text with Ctrl+C: a Wine box is read
by jadwal_window_text.exe inside the same Wine session, a Qt one over AT-SPI
as a screen reader does.
"""

import os
import shutil
import subprocess

from harness import wine
from harness.desktop import spawn
from harness.orca import Orca
from harness.screen_reader import MsaaReader, ScreenReader


class WineTarget:
    name = "wine"
    # Win32's dialog keys: a plain letter presses a button too (when a
    # button has the focus), and the pressed button takes the focus.
    plain_letters = True
    letter_moves_focus = True

    # A dark colour scheme, as the system colours a user sets: windows and
    # button faces dark, their texts light.
    DARK_COLOURS = {
        "Window": "32 32 32", "WindowText": "255 255 255",
        "ButtonFace": "45 45 45", "ButtonText": "255 255 255",
        "ButtonHilight": "90 90 90", "ButtonLight": "70 70 70",
        "ButtonShadow": "20 20 20", "ButtonDkShadow": "0 0 0",
        "Hilight": "0 90 160", "HilightText": "255 255 255",
        "GrayText": "150 150 150", "Background": "0 0 0",
    }

    def __init__(self, programs, template, window_text=None, decoder=True,
                 dark=False):
        """programs: name -> .exe; template: the prefix to copy;
        window_text: jadwal_window_text.exe, to read boxes; decoder: False
        switches off WIC, Windows' own picture decoders; dark: the
        prefix's system colours dark."""
        self.programs = programs
        self.template = template
        self.window_text = window_text
        self.decoder = decoder
        self.dark = dark
        self.prefix = None
        self.env = None

    def prepare(self, desktop, workdir, scale=1):
        """A private copy of the template prefix under workdir; at another
        scale, the prefix's dpi (LogPixels) to match."""
        self.prefix = wine.Prefix(self.template,
                                  os.path.join(workdir, "prefix"),
                                  desktop.env)
        self.env = self.prefix.env
        if not self.decoder:
            self.env["WINEDLLOVERRIDES"] += ";windowscodecs=d"
        if scale != 1:
            result = self.prefix.run(
                "wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                "LogPixels", "/t", "REG_DWORD", "/d", str(round(96 * scale)),
                "/f")
            if result.returncode != 0:
                raise RuntimeError(f"setting the dpi failed: {result.stderr}")
        for name, colour in (self.DARK_COLOURS.items() if self.dark else ()):
            result = self.prefix.run(
                "wine", "reg", "add", r"HKCU\Control Panel\Colors", "/v",
                name, "/t", "REG_SZ", "/d", colour, "/f")
            if result.returncode != 0:
                raise RuntimeError(f"setting {name} failed: {result.stderr}")

    def launch(self, program, log, extra_env=None, pass_fds=()):
        return spawn(["wine", self.programs[program]],
                     dict(self.env, **(extra_env or {})), stdout=log,
                     stderr=log, pass_fds=pass_fds)

    def box_texts(self, title):
        """The texts of the box's controls, read from inside Wine."""
        result = self.prefix.run("wine", self.window_text, title)
        if result.returncode != 0:
            return None
        lines = result.stdout.decode("utf-8", errors="replace").splitlines()
        return [line.partition("\t")[2] for line in lines]

    def screen_reader(self):
        """Reads the windows over MSAA from inside the same Wine session;
        the probe is built beside jadwal_window_text.exe."""
        probe = os.path.join(os.path.dirname(self.window_text),
                             "jadwal_msaa_probe.exe")
        return MsaaReader(self.env, probe)

    def close(self):
        if self.prefix:
            self.prefix.close()


class QtTarget:
    name = "qt"
    # Qt: only Alt+letter, and an access letter clicks without moving the
    # focus; a shared one only moves the focus (see the letters scenarios).
    plain_letters = False
    letter_moves_focus = False

    def __init__(self, programs, reads_boxes=False, decoder=True, orca=False,
                 dark=False):
        """programs: name -> file; reads_boxes: the program runs with its
        accessibility bus on, for box_texts; decoder: False hides Qt's image
        format plugins from it; orca: the program runs with Orca (self.orca),
        which turns Qt's accessibility on itself; dark: GTK's dark theme
        through Qt's GTK platform theme, as a GNOME user's dark style reaches
        a Qt program."""
        self.programs = dict(programs)
        self.reads_boxes = reads_boxes
        self.decoder = decoder
        self.with_orca = orca
        self.dark = dark
        self.reader = None
        self.orca = None
        self.env = None

    def prepare(self, desktop, workdir, scale=1):
        """The X platform, at another scale QT_SCALE_FACTOR; a session bus
        for the screen reader, or no accessibility bus at all."""
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb")
        if not self.decoder:
            env = self._without_image_plugins(env, workdir)
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        if self.dark:
            env.update(QT_QPA_PLATFORMTHEME="gtk3", GTK_THEME="Adwaita:dark")
        if self.with_orca:
            self.orca = Orca(env)
            env = self.orca.program_env
        elif self.reads_boxes:
            self.reader = ScreenReader(env)
            env = self.reader.program_env
        else:
            env["NO_AT_BRIDGE"] = "1"
        self.env = env

    def _without_image_plugins(self, env, workdir):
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

    def launch(self, program, log, extra_env=None, pass_fds=()):
        return spawn([self.programs[program]],
                     dict(self.env, **(extra_env or {})), stdout=log,
                     stderr=log, pass_fds=pass_fds)

    def box_texts(self, title):
        """The texts in the box, as a screen reader reads them."""
        reading = self.reader.read(title)
        return [child.name for child in reading.children] if reading else None

    def screen_reader(self):
        """Reads the windows over AT-SPI (the scenario reads boxes)."""
        return self.reader

    def close(self):
        if self.reader:
            self.reader.close()
        if self.orca:
            self.orca.close()
