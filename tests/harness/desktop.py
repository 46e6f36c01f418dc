"""A private X desktop (Xvfb and openbox) and the ways a person acts on it.

    desktop = Desktop()              # Xvfb on a free display, openbox on it
    try:
        spawn(["xterm"], desktop.env)  # desktop.env: DISPLAY, a private HOME
        window = desktop.window_named("xterm")
        desktop.click(window, 10, 10)
    finally:
        desktop.close()

Every helper that waits polls for a condition until a deadline (wait_for);
none sleeps for a fixed time to let something happen. SessionBus starts a
private D-Bus session bus on a desktop's environment.
"""

import ctypes
import os
import re
import signal
import subprocess
import tempfile
import time

SCREEN = (1024, 768)
POLL = 0.02


class Timeout(AssertionError):
    pass


def wait_for(condition, what, timeout=10.0):
    """Polls condition() until it returns something truthy, and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout:.0f} s waiting for "
                          f"{what}")
        time.sleep(POLL)


def socket_folder():
    """A private folder for sockets, removed by its owner's close. A
    socket's path may hold 107 bytes, and a build tree may lie deep: what
    holds sockets lives in a short folder of /tmp, the rest in the tree."""
    return tempfile.mkdtemp(prefix="jd-", dir="/tmp")


def _die_with_parent():
    # Children must not outlive a test that is killed outright.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def spawn(args, env, **kwargs):
    return subprocess.Popen(args, env=env, preexec_fn=_die_with_parent,
                            **kwargs)


def spawn_announcing(make_args, env):
    """Starts a server that writes one line (its address) to a descriptor
    once it is ready: make_args(fd) gives its command line. Returns the
    process and the line."""
    read_end, write_end = os.pipe()
    try:
        process = spawn(make_args(write_end), env, pass_fds=[write_end],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        write_end = None
        line = b""
        while not line.endswith(b"\n"):
            chunk = os.read(read_end, 256)
            if not chunk:
                stop(process)
                raise RuntimeError(f"{make_args(0)[0]} did not start")
            line += chunk
        return process, line.decode().strip()
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)


def stop(process, grace=5.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


_PPM_FIELD = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)")


class Image:
    """An RGB picture read from a binary PPM."""

    def __init__(self, ppm):
        fields = []
        position = 0
        while len(fields) < 4:
            match = _PPM_FIELD.match(ppm, position)
            fields.append(match.group(2))
            position = match.end()
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit binary PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[position + 1 :]

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.data[offset : offset + 3])

    def pixels(self, box):
        left, top, width, height = box
        for y in range(max(top, 0), min(top + height, self.height)):
            for x in range(max(left, 0), min(left + width, self.width)):
                yield x, y, self.pixel(x, y)


def resident_kib(pid):
    """The process's resident memory (VmRSS), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def decode_png(data):
    """A PNG's bytes (a browser's screenshot) as an Image."""
    return Image(subprocess.run(
        ["convert", "png:-", "-depth", "8", "ppm:-"], input=data, check=True,
        capture_output=True).stdout)


def read_picture(path, resize=None):
    """Decodes any picture file ImageMagick reads (the JPEG included),
    resized with a tent filter if asked."""
    steps = ["-filter", "Triangle", "-resize", resize] if resize else []
    return Image(subprocess.run(
        ["convert", path, *steps, "-depth", "8", "ppm:-"], check=True,
        capture_output=True).stdout)


class SessionBus:
    """A private D-Bus session bus; env is the given environment with the
    bus's address in it."""

    def __init__(self, env):
        self.process, address = spawn_announcing(
            lambda fd: ["dbus-daemon", "--session", "--nofork",
                        f"--print-address={fd}",
                        f"--address=unix:dir={env['XDG_RUNTIME_DIR']}"], env)
        self.env = dict(env, DBUS_SESSION_BUS_ADDRESS=address)

    def close(self):
        stop(self.process)


class Desktop:
    """Xvfb on a free display, with openbox unless window_manager is False,
    torn down by close(). dpi, if given, is the resolution the server
    reports; depth the screen's bits of colour. reset: the server resets
    when its last client leaves, as a display without a window manager
    does on a real machine."""

    def __init__(self, screen=SCREEN, dpi=None, window_manager=True,
                 depth=24, reset=False):
        self.home = tempfile.mkdtemp(prefix="jadwal-desktop-")
        # What runs on the desktop keeps its temporary files (Wine its
        # server's folder) and its caches in its home too, and they go with
        # it: Mesa's shader cache, for one, finds the home in the password
        # database, not in HOME.
        os.mkdir(os.path.join(self.home, "tmp"))
        self.runtime = socket_folder()
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            "TMPDIR": os.path.join(self.home, "tmp"),
            "LANG": "C.UTF-8",
        }
        self.xvfb = None
        self.wm = None
        self._clipboard_owners = []
        self._others = []
        try:
            # -noreset: a server resets when its last client leaves, and one
            # that is resetting drops or refuses the next ones.
            options = [] if reset else ["-noreset"]
            if dpi:
                options += ["-dpi", str(dpi)]
            self.xvfb, number = spawn_announcing(
                lambda fd: ["Xvfb", "-displayfd", str(fd), *options,
                            "-nolisten", "tcp", "-screen", "0",
                            f"{screen[0]}x{screen[1]}x{depth}"],
                self.env)
            self.env["DISPLAY"] = ":" + number
            self.wm_log = os.path.join(self.home, "openbox.log")
            if window_manager:
                wait_for(self._window_manager, "openbox to manage the screen",
                         30)
        except BaseException:
            self.close()
            raise

    def _window_manager(self):
        if self.wm is None:
            with open(self.wm_log, "wb") as log:
                self.wm = spawn(["openbox"], self.env, stdout=log, stderr=log)
        if self.wm.poll() is not None:
            with open(self.wm_log, errors="replace") as log:
                raise RuntimeError(f"openbox ended with {self.wm.returncode}: "
                                   f"{log.read().strip()}")
        # openbox names itself first and sets up the desktops and its theme
        # a moment later; a window mapped in between can stay hidden.
        root = self.run("xprop", "-root", check=False)
        return all(f"{name}(" in root for name in (
            "_NET_SUPPORTING_WM_CHECK", "_NET_CURRENT_DESKTOP",
            "_NET_WORKAREA", "_OB_THEME"))

    def close(self):
        for process in self._clipboard_owners + self._others:
            stop(process, 1.0)
        stop(self.wm)
        stop(self.xvfb)
        subprocess.run(["rm", "-rf", self.home, self.runtime], check=False)

    # X tools -------------------------------------------------------------

    def run(self, *args, check=True, input=None, binary=False):
        result = subprocess.run(list(args), env=self.env, input=input,
                                capture_output=True, check=False,
                                timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed: "
                               f"{result.stderr.decode(errors='replace')}")
        return result.stdout if binary else result.stdout.decode(
            errors="replace")

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *args, check=check)

    def visible_windows(self, name_pattern):
        out = self.xdotool("search", "--onlyvisible", "--name", name_pattern,
                           check=False)
        return [int(line) for line in out.split()]

    def window_named(self, name, timeout=20.0):
        """The visible window whose title is exactly name; with timeout 0,
        None if there is none yet."""
        pattern = "^" + re.sub(r"([.^$*+?()\[\]{}|\\])", r"\\\1", name) + "$"

        def find():
            return next(iter(self.visible_windows(pattern)), None)

        if timeout == 0:
            return find()
        return wait_for(find, f"a window titled {name!r}", timeout)

    def spawn_window(self, args, title):
        """Starts another program on this desktop and finds its window; it
        ends with the desktop."""
        self._others.append(spawn(args, self.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL))
        return self.window_named(title)

    def window_list(self):
        """Every window with a title and its state, for a failure's
        record."""
        lines = []
        for window in self.xdotool("search", "--name", ".",
                                   check=False).split():
            state = "viewable" if self.is_viewable(window) else "hidden"
            properties = self.run("xprop", "-id", window, "WM_STATE",
                                  "_NET_WM_STATE", "_NET_WM_DESKTOP",
                                  check=False)
            lines.append(f"{window} {state} {self.title(window)!r}\n"
                         f"{properties}")
        return "\n".join(lines)

    def title(self, window):
        return self.xdotool("getwindowname", str(window), check=False).rstrip(
            "\n")

    def active_window(self):
        out = self.xdotool("getactivewindow", check=False).strip()
        return int(out) if out.isdigit() else None

    def wait_active(self, window, what="the window", timeout=10.0):
        wait_for(lambda: self.active_window() == window,
                 f"{what} to become active", timeout)

    def geometry(self, window):
        """(absolute left, top, width, height) of an X window."""
        out = self.run("xwininfo", "-id", str(window))
        values = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                    "Height"):
            values[key] = int(re.search(re.escape(key) + r":\s*(-?\d+)",
                                        out).group(1))
        return (values["Absolute upper-left X"],
                values["Absolute upper-left Y"], values["Width"],
                values["Height"])

    def window_icons(self, window):
        """The window's icons for its caption bar and task list, as
        (width, height, [(r, g, b, alpha), ...]) from _NET_WM_ICON."""
        out = self.run("xprop", "-id", str(window), "-notype", "32c",
                       "_NET_WM_ICON", check=False)
        numbers = [int(n) for n in
                   out.partition("=")[2].replace(",", " ").split()]
        icons = []
        while len(numbers) >= 2:
            width, height = numbers[0], numbers[1]
            argb = numbers[2:2 + width * height]
            if len(argb) < width * height:
                break  # xprop cuts a long property short: the 256 x 256 one
            numbers = numbers[2 + width * height:]
            icons.append((width, height, [
                (v >> 16 & 255, v >> 8 & 255, v & 255, v >> 24 & 255)
                for v in argb]))
        return icons

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame openbox draws."""
        out = self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS",
                       check=False)
        numbers = re.findall(r"\d+", out.partition("=")[2])
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else None

    def is_viewable(self, window):
        out = self.run("xwininfo", "-id", str(window), check=False)
        return "IsViewable" in out

    # Input ---------------------------------------------------------------
    # A click and keys can go in one xdotool run (its start costs more than
    # the input itself); "key" takes all the words after it, so it comes
    # last.

    @staticmethod
    def keys_words(*keys):
        return ["key", "--delay", "15", *keys]

    @staticmethod
    def click_words(window, x, y, button=1):
        return ["mousemove", "--window", str(window), str(x), str(y), "click",
                str(button)]

    def act(self, *words):
        self.xdotool(*words)

    def key(self, *keys):
        self.act(*self.keys_words(*keys))

    def type(self, text):
        self.xdotool("type", "--delay", "10", text)

    def click(self, window, x, y, button=1):
        """A click at (x, y) inside the window."""
        self.act(*self.click_words(window, x, y, button))

    def click_screen(self, x, y, button=1):
        self.xdotool("mousemove", str(x), str(y), "click", str(button))

    # Clipboard -----------------------------------------------------------

    def set_clipboard(self, text):
        """Owns the clipboard with text until another program takes it."""
        owner = spawn(["xclip", "-selection", "clipboard", "-i", "-quiet"],
                      self.env, stdin=subprocess.PIPE,
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        self._clipboard_owners.append(owner)
        wait_for(lambda: self.clipboard() == text,
                 "xclip to own the clipboard")
        return owner

    def clipboard(self):
        result = subprocess.run(
            ["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"],
            env=self.env, capture_output=True, check=False, timeout=30)
        return result.stdout.decode(errors="replace") \
            if result.returncode == 0 else None

    def copied_text(self, copy, ending, timeout=10.0, abandon=None):
        """Runs copy() (a key press in the program) and returns the text it
        put on the clipboard, known by its ending. Returns None early if
        abandon() comes true first."""
        copy()
        outcome = []

        def copied():
            text = self.clipboard()
            if text is not None and text.endswith(ending):
                outcome.append(text)
            elif abandon is not None and abandon():
                outcome.append(None)
            return outcome

        wait_for(copied, "the program to put text on the clipboard", timeout)
        return outcome[0]

    # Pictures ------------------------------------------------------------

    def screenshot(self, window):
        return Image(self.run("import", "-window", str(window), "-depth", "8",
                              "ppm:-", binary=True))

    def save_screenshot(self, path):
        self.run("import", "-window", "root", path, check=False)
