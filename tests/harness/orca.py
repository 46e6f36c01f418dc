"""The real screen reader: Orca, with its default settings, speaking into a
file, on a desktop's own session.

    orca = Orca(desktop.env)          # its buses, speech and Orca, ready
    try:
        spawn(["build/linux/jadwal"], orca.program_env)
        orca.wait_spoken(lambda said: "SENIN push button" in said, "SENIN")
    finally:
        orca.close()

Everything is private to the run: a session bus of its own (no service
activation, so that nothing starts behind the run's back), the AT-SPI bus
and registry on it, speech-dispatcher with a synthesizer that appends each
utterance to a file (there is no audio device), and Orca with a settings
folder of its own. The program is started with no accessibility variables:
Qt turns its bridge on because a screen reader asks for it over AT-SPI, as
on a desktop. Orca refuses to start while another one runs for the same
user: the tests that use it share one ctest resource lock.
"""

import os
import shutil
import subprocess
import tempfile

from harness.desktop import (socket_folder, spawn, spawn_announcing, stop,
                             wait_for)

SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# No audio device: ALSA's null device, which speech-dispatcher's audio
# output opens without complaint.
ASOUNDRC = "pcm.!default { type null }\nctl.!default { type null }\n"

SPEECHD_CONFIG = """LogLevel 3
LogDir "{folder}"
AudioOutputMethod "alsa"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
DefaultLanguage "en"
"""

# sd_generic runs the command with the utterance in $DATA, its single quotes
# escaped for single quotes. Each utterance ends with a record separator
# (one may hold several lines).
FILE_MODULE_CONFIG = """GenericExecuteSynth "printf '%s\\\\036' '$DATA' >> {spoken}"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "file"
DefaultVoice "file"
"""

# Orca's debug log is not flushed as it goes: line-buffered, it can be read
# while Orca runs (and kept when a check fails).
ORCA_CUSTOMIZATIONS = """import orca.debug
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
"""

SYSTEM_PYTHON = "/usr/bin/python3"


def _write(path, text):
    with open(path, "w") as out:
        out.write(text)
    return path


class Orca:
    def __init__(self, env):
        """env: the desktop's environment (DISPLAY, HOME, XDG_RUNTIME_DIR).
        Returns once Orca has spoken its greeting."""
        self.folder = tempfile.mkdtemp(prefix="orca-", dir=env["HOME"])
        self.spoken_path = os.path.join(self.folder, "spoken.txt")
        self.log_path = os.path.join(self.folder, "orca.log")
        self.sockets = socket_folder()
        self._processes = []
        self._read = 0
        try:
            self._start(env)
        except BaseException:
            self.close()
            raise

    def _spawn(self, args, env, log_name):
        with open(os.path.join(self.folder, log_name), "wb") as log:
            process = spawn(args, env, stdout=log, stderr=log)
        self._processes.append(process)
        return process

    def _start(self, env):
        folder = self.folder
        config = _write(os.path.join(folder, "session.conf"),
                        SESSION_BUS_CONFIG.format(folder=self.sockets))
        bus, address = spawn_announcing(
            lambda fd: ["dbus-daemon", f"--config-file={config}", "--nofork",
                        f"--print-address={fd}"], env)
        self._processes.append(bus)
        env = dict(env, DBUS_SESSION_BUS_ADDRESS=address)
        self.program_env = dict(env)

        # The accessibility bus, and its registry on it.
        # Its switch (IsEnabled, which Orca sets and Qt reads) is kept in
        # GSettings; dconf would need service activation: in memory.
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    dict(env, GSETTINGS_BACKEND="memory"), "at-spi-bus.log")
        a11y = wait_for(lambda: self._a11y_address(env),
                        "the AT-SPI bus to start", 30)
        self._spawn(["/usr/libexec/at-spi2-registryd"],
                    dict(env, AT_SPI_BUS_ADDRESS=a11y), "registryd.log")

        # speech-dispatcher, writing what it is given to speak.
        _write(os.path.join(env["HOME"], ".asoundrc"), ASOUNDRC)
        speechd = os.path.join(folder, "speechd")
        os.makedirs(os.path.join(speechd, "modules"))
        _write(os.path.join(speechd, "speechd.conf"),
               SPEECHD_CONFIG.format(folder=speechd))
        _write(os.path.join(speechd, "modules", "file.conf"),
               FILE_MODULE_CONFIG.format(spoken=self.spoken_path))
        socket = os.path.join(self.sockets, "speechd.sock")
        self._spawn(["speech-dispatcher", "-s", "-t", "0", "-C", speechd,
                     "-c", "unix_socket", "-S", socket], env,
                    "speech-dispatcher.log")
        wait_for(lambda: os.path.exists(socket), "speech-dispatcher's socket",
                 30)

        # Orca with its defaults, in a settings folder of its own.
        settings = os.path.join(folder, "settings")
        os.makedirs(settings)
        _write(os.path.join(settings, "orca-customizations.py"),
               ORCA_CUSTOMIZATIONS)
        self.orca = self._spawn(
            [SYSTEM_PYTHON, "/usr/bin/orca", f"--debug-file={self.log_path}",
             "-u", settings],
            dict(env, SPEECHD_ADDRESS=f"unix_socket:{socket}"),
            "orca.out")
        self.wait_spoken(lambda said: said, "Orca to greet", 60)

    def _a11y_address(self, env):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal",
             "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
            env=env, capture_output=True, text=True, timeout=10)
        return result.stdout.strip() if result.returncode == 0 else None

    def close(self):
        for process in reversed(self._processes):
            stop(process)
        shutil.rmtree(self.sockets, ignore_errors=True)

    # What Orca said -------------------------------------------------------

    def spoken(self):
        """Every utterance so far, in order."""
        try:
            with open(self.spoken_path, encoding="utf-8",
                      errors="replace") as spoken:
                return spoken.read().split("\x1e")[:-1]
        except FileNotFoundError:
            return []

    def mark(self):
        """Where the next utterances start, for since()."""
        return len(self.spoken())

    def since(self, mark):
        return self.spoken()[mark:]

    def wait_spoken(self, condition, what, timeout=20.0, since=0):
        """Waits until condition(utterances since `since`) holds; fails
        saying what was said instead."""
        def holds():
            if self.orca.poll() is not None:
                raise AssertionError(f"Orca ended with {self.orca.returncode}")
            return condition(self.since(since))
        try:
            return wait_for(holds, what, timeout)
        except AssertionError as error:
            raise AssertionError(f"{error}; Orca said {self.since(since)}")

    def keep(self, stem):
        """Keeps Orca's log and what it said, for a check that failed."""
        for path, suffix in ((self.log_path, ".orca.log"),
                             (self.spoken_path, ".spoken.txt")):
            if os.path.exists(path):
                shutil.copy(path, stem + suffix)
