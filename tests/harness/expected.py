"""What the window is expected to show and where, for every tool that drives
it: the end-to-end scenarios, the random input and the benchmark.

The places (twips / 15), sizes, font sizes, tab order, stacking order and
access letters are read from the window's description (window/form1.h).
The texts the user reads (the caption, the entries, the exit question) are
written down here once, by hand, as the unit tests keep theirs: a check of
the description.
"""

import os
import re

CAPTION = "Trinsevo Semester 3 kelas 12.3A.31  by Belgorin"
QUESTION_TITLE = "informasi"
QUESTION_PROMPT = "Anda yakin akan keluar ? "

TEXTS = {
    "cmdsenin": "10:45-13:45 > SISTEM INFORMASI MANAJEMEN > WYL > R-201",
    "cmdsenin2": "13:45-16:00 > STATISTIKA DESKRIPTIF  > FKB > R-201",
    "cmdselasa": "07:45-10:00 > TEKNIK PEMROGRAMAN > GEV > R-201",
    "cmdrabu": "10:00-12:15 > SISTEM OPERASI  > LPW > R-201",
    "cmdrabu2": "13:00-15:15 > INTERAKSI MANUSIA KOMPUTER > MDF > R-201",
    "cmdkamis": "12:15-15:15 > PEMROGRAMAN VISUAL I > BZK > R-306",
    "cmdjumat":
        "Hari JUM'AT gak ada jam kuliah, Silahkan Istirahat di rumah..",
    "cmdsabtu": "Hari SABTU gak ada jam kuliah, Silahkan Istirahat di rumah..",
    "cmdminggu": "TERSERAH Anda mau ke mana,,,namanya juga hari Libur ",
}

# The window's description, read from the table it is written in, as the
# page writer reads it: places, sizes, fonts, the tab cycle and the access
# letters come from there alone.
_FORM1 = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                      os.pardir, "window", "form1.h")


def _pixels(twips):
    """Twips to pixels at 96 dpi, halves away from zero (platform/layout.h)."""
    scaled = abs(twips) * 96
    pixels = (scaled + 720) // 1440
    return pixels if twips >= 0 else -pixels


def _rect(left, top, width, height):
    """A rectangle in twips as client-area pixels at 96 dpi: the edges are
    rounded, not the sizes (platform/layout.h)."""
    x, y = _pixels(left), _pixels(top)
    return (x, y, _pixels(left + width) - x, _pixels(top + height) - y)


def _read_description(path):
    with open(path, encoding="utf-8") as source:
        text = source.read()
    names = dict(re.findall(
        r'constexpr std::string_view (\w+) = "(\w+)";', text))

    def name_of(token):
        return token.strip('"') if token.startswith('"') else names[token]

    number = r"(-?\d+)"
    rect = r"\{" + r",\s*".join([number] * 4) + r"\}"
    controls_at = text.index("form1Controls")
    narrow_at = text.index("form1NarrowPlaces")
    controls = []
    # One row a control: from its .kind to the brace closing it.
    row = r"\{\.kind = platform::ControlKind::(.*?)\}\s*,?\n\s*(?=\{\.kind|\}\))"
    for block in re.findall(row, text[controls_at:narrow_at], re.S):
        kind = block.split(",", 1)[0]
        name = re.search(r'\.name = ([\w"]+)', block)[1]
        place = re.search(r"\.rect = " + rect, block).groups()
        control = {"kind": kind, "name": name_of(name),
                   "rect": _rect(*map(int, place))}
        caption = re.search(r'\.caption = u"((?:[^"\\]|\\.)*)"', block)
        control["caption"] = caption[1] if caption else ""
        tab = re.search(r"\.tabIndex = (\d+)", block)
        control["tab"] = int(tab[1]) if tab else None
        font = re.search(r'\.font = platform::Font\{u"[^"]*", (\d+), \d+\}',
                         block)
        control["centipoints"] = int(font[1]) if font else None
        controls.append(control)
    def places(array):
        at = text.index(array)
        return [(name_of(name), _rect(*map(int, numbers)))
                for name, *numbers in re.findall(
                    r'\{([\w"]+), ' + rect + r"\}",
                    text[at:text.index("});", at)])]

    def size_after(marker):
        at = text.index(marker)
        width = re.search(r"\.clientWidth = (\d+)", text[at:])[1]
        height = re.search(r"\.clientHeight = (\d+)", text[at:])[1]
        return _pixels(int(width)), _pixels(int(height))

    window_font = re.search(r'\.font = \{u"[^"]*", (\d+), \d+\}',
                            text[text.index("WindowDescription Form1{"):])[1]
    return (controls, places("form1NarrowPlaces"),
            places("form1NarrowestPlaces"),
            size_after("Arrangement Form1Narrow{"),
            size_after("Arrangement Form1Narrowest{"),
            size_after("WindowDescription Form1{"), int(window_font))


def _last_pictures(pairs, kinds):
    """Places in the description's order, the pictures last."""
    return dict(sorted(pairs, key=lambda pair: kinds[pair[0]] == "image"))


def _access_letter(caption):
    """The letter after the first single '&' (platform/layout.h)."""
    at = 0
    while (at := caption.find("&", at)) >= 0 and at + 1 < len(caption):
        if caption[at + 1] != "&":
            return caption[at + 1].upper()
        at += 2
    return None


(_CONTROLS, _NARROW, _NARROWEST, NARROW_CLIENT_SIZE, NARROWEST_CLIENT_SIZE,
 CLIENT_SIZE, _WINDOW_CENTIPOINTS) = _read_description(_FORM1)
# The narrower arrangements list the same controls in the same order: a
# control the reading above missed shows here.
for _arrangement in (_NARROW, _NARROWEST):
    if [c["name"] for c in _CONTROLS] != [name for name, _ in _arrangement]:
        raise ImportError(f"{_FORM1}: read {[c['name'] for c in _CONTROLS]}"
                          f" but narrower places for "
                          f"{[n for n, _ in _arrangement]}")
_KINDS = {control["name"]: control["kind"] for control in _CONTROLS}

# Client-area pixels at 96 dpi (twips / 15): left, top, width, height.
PLACES = _last_pictures([(c["name"], c["rect"]) for c in _CONTROLS], _KINDS)
# The arrangement for narrow screens (Form1Narrow), where a browser shows it.
NARROW_PLACES = _last_pictures(_NARROW, _KINDS)
# Narrower still (Form1Narrowest), below the narrow one's width.
NARROWEST_PLACES = _last_pictures(_NARROWEST, _KINDS)
# The controls' font sizes in points: the window's, unless named here.
WINDOW_POINTS = _WINDOW_CENTIPOINTS / 100
POINTS = {c["name"]: c["centipoints"] / 100 for c in _CONTROLS
          if c["centipoints"] is not None}
BUTTONS = [c["name"] for c in _CONTROLS if c["kind"] == "commandButton"]
DAYS = [name for name in BUTTONS if name != "cmdkeluar"]

# The controls that take the focus (buttons and the text box; the labels'
# tab places are never reached), by their tab place.
TAB_CYCLE = [c["name"] for c in sorted(
    (c for c in _CONTROLS if c["tab"] is not None
     and c["kind"] in ("commandButton", "textBox")),
    key=lambda c: c["tab"])]
# The buttons each access letter belongs to.
ACCESS = {}
for _control in _CONTROLS:
    if _control["kind"] == "commandButton" and (
            _letter := _access_letter(_control["caption"])):
        ACCESS.setdefault(_letter, []).append(_control["name"])
# Front to back, as the window stacks them.
STACK = [c["name"] for c in reversed(_CONTROLS)]


def centre(control):
    """The middle of a control in window pixels at 96 dpi, as a click
    aims at it."""
    left, top, width, height = PLACES[control]
    return left + width // 2, top + height // 2


def describe(text):
    """A result box content, named after the button whose text it is."""
    for control, entry in TEXTS.items():
        if text == entry:
            return f"the text of {control}"
    if len(text) > 80:
        return f"{len(text)} characters starting {text[:40]!r}"
    return repr(text)
