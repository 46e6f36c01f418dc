"""What the screen showed while a window came up, frame by frame.

A FrameRecorder asks the X server (DAMAGE extension) to report every drawing
on the screen and reads each drawn rectangle back as its report arrives, so
that a look shown only for a moment (a window first painted without its
picture, say) is kept for a check afterwards. A drawing that another one
follows within a few milliseconds may be seen already covered.
"""

import ctypes
import select
import threading


class _Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class _DamageNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("drawable", ctypes.c_ulong), ("damage", ctypes.c_ulong),
                ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong), ("area", _Rectangle),
                ("geometry", _Rectangle)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("damage", _DamageNotify),
                ("pad", ctypes.c_long * 24)]


class _XImage(ctypes.Structure):  # its leading fields
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


_X_DAMAGE_NOTIFY = 0
_RAW_RECTANGLES = 0
_Z_PIXMAP = 2
_ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)


def _libraries():
    x11 = ctypes.CDLL("libX11.so.6")
    damage = ctypes.CDLL("libXdamage.so.1")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    for name in ("XPending", "XConnectionNumber", "XCloseDisplay"):
        getattr(x11, name).argtypes = [ctypes.c_void_p]
    for name in ("XDisplayWidth", "XDisplayHeight"):
        getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    x11.XGetImage.restype = ctypes.POINTER(_XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                              ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                              ctypes.c_ulong, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    damage.XDamageQueryExtension.argtypes = [
        ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
        ctypes.POINTER(ctypes.c_int)]
    damage.XDamageCreate.restype = ctypes.c_ulong
    damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                     ctypes.c_int]
    damage.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    return x11, damage


class Frame:
    """One drawing as the screen showed it right after: a rectangle in
    screen coordinates and its pixels (4 bytes each, blue first)."""

    def __init__(self, left, top, width, height, stride, data):
        self.left, self.top, self.width, self.height = left, top, width, height
        self._stride, self._data = stride, data

    def pixels(self, box):
        """(x, y, (r, g, b)) of the frame's pixels inside box, in screen
        coordinates."""
        left, top, width, height = box
        x0, y0 = max(left, self.left), max(top, self.top)
        x1 = min(left + width, self.left + self.width)
        y1 = min(top + height, self.top + self.height)
        for y in range(y0, y1):
            row = (y - self.top) * self._stride
            for x in range(x0, x1):
                at = row + 4 * (x - self.left)
                yield x, y, (self._data[at + 2], self._data[at + 1],
                             self._data[at])


class FrameRecorder:
    """Records the frames of the screen of DISPLAY from start() to
    stop()."""

    def __init__(self, display):
        self._x11, self._damage = _libraries()
        self._display = self._x11.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError(f"cannot open the X display {display}")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self._damage.XDamageQueryExtension(
                self._display, ctypes.byref(event_base),
                ctypes.byref(error_base)):
            self._x11.XCloseDisplay(self._display)
            raise RuntimeError("the X server has no DAMAGE extension")
        self._notify = event_base.value + _X_DAMAGE_NOTIFY
        self._root = self._x11.XDefaultRootWindow(self._display)
        self._screen = (self._x11.XDisplayWidth(self._display, 0),
                        self._x11.XDisplayHeight(self._display, 0))
        self._handle = None
        self._stopping = threading.Event()
        self._thread = None
        self.frames = []

    def start(self):
        self._handle = self._damage.XDamageCreate(self._display, self._root,
                                                  _RAW_RECTANGLES)
        self._x11.XSync(self._display, 0)
        # A new damage object first reports the whole screen: not a drawing.
        self._read_events(keep=False)
        self._thread = threading.Thread(target=self._record, daemon=True)
        self._thread.start()

    def stop(self):
        self._stopping.set()
        self._thread.join()
        self._damage.XDamageDestroy(self._display, self._handle)
        self._x11.XCloseDisplay(self._display)

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exception):
        self.stop()

    def _record(self):
        connection = self._x11.XConnectionNumber(self._display)
        while not self._stopping.is_set():
            select.select([connection], [], [], 0.05)
            self._read_events(keep=True)

    def _read_events(self, keep):
        event = _Event()
        while self._x11.XPending(self._display):
            self._x11.XNextEvent(self._display, ctypes.byref(event))
            if keep and event.type == self._notify:
                area = event.damage.area
                if area.width and area.height:
                    self._capture(area.x, area.y, area.width, area.height)

    def _capture(self, left, top, width, height):
        right = min(left + width, self._screen[0])
        bottom = min(top + height, self._screen[1])
        left, top = max(left, 0), max(top, 0)
        if right <= left or bottom <= top:
            return
        width, height = right - left, bottom - top
        image = self._x11.XGetImage(self._display, self._root, left, top,
                                    width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            return
        try:
            xi = image.contents
            stride, bits, order = xi.bytes_per_line, xi.bits_per_pixel, \
                xi.byte_order
            raw = ctypes.string_at(xi.data, stride * xi.height)
        finally:
            self._x11.XDestroyImage(image)
        if bits != 32 or order != 0:
            raise RuntimeError(f"a screen of {bits}-bit pixels in byte order "
                               f"{order}")
        self.frames.append(Frame(left, top, width, height, stride, raw))
