"""What the window is expected to show and where, for every tool that drives
it: the end-to-end scenarios, the random input and the benchmark.

Kept by hand from the window's description: the caption, places (twips / 15),
font sizes, tab order, stacking order and access letters from window/form1.h,
the texts and the exit question from timetable/timetable.h. Written down here once;
the unit tests keep their own copy of the texts on purpose, as a check of
the description.
"""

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

# Client-area pixels at 96 dpi (twips / 15): left, top, width, height.
PLACES = {
    "LBLJADWAL": (24, 16, 401, 33),
    "Label1": (16, 64, 113, 25),
    "cmdsenin": (144, 72, 73, 33),
    "cmdsenin2": (216, 80, 57, 25),
    "cmdselasa": (144, 112, 73, 33),
    "cmdrabu": (144, 152, 73, 33),
    "cmdrabu2": (216, 160, 57, 25),
    "cmdkamis": (328, 72, 73, 33),
    "cmdjumat": (328, 112, 73, 33),
    "cmdsabtu": (328, 152, 73, 33),
    "cmdminggu": (328, 192, 73, 25),
    "txthasil": (16, 224, 385, 65),
    "cmdkeluar": (352, 304, 73, 25),
    "Image1": (-8, 0, 500, 375),
}
CLIENT_SIZE = (437, 333)
# The arrangement for narrow screens (Form1Narrow), where a browser shows it.
NARROW_PLACES = {
    "LBLJADWAL": (8, 12, 344, 33),
    "Label1": (8, 56, 113, 25),
    "cmdsenin": (8, 88, 73, 33),
    "cmdsenin2": (80, 96, 57, 25),
    "cmdselasa": (8, 128, 73, 33),
    "cmdrabu": (8, 168, 73, 33),
    "cmdrabu2": (80, 176, 57, 25),
    "cmdkamis": (192, 88, 73, 33),
    "cmdjumat": (192, 128, 73, 33),
    "cmdsabtu": (192, 168, 73, 33),
    "cmdminggu": (192, 208, 73, 25),
    "txthasil": (8, 240, 344, 65),
    "cmdkeluar": (279, 320, 73, 25),
    "Image1": (-8, 0, 500, 375),
}
NARROW_CLIENT_SIZE = (360, 353)
# Narrower still (Form1Narrowest), below 360 pixels across.
NARROWEST_PLACES = {**NARROW_PLACES,
                    "LBLJADWAL": (8, 12, 304, 33),
                    "txthasil": (8, 240, 304, 65),
                    "cmdkeluar": (239, 320, 73, 25)}
NARROWEST_CLIENT_SIZE = (320, 353)
# The controls' font sizes in points: the window's, unless named here.
WINDOW_POINTS = 8.25
POINTS = {"LBLJADWAL": 9.75}
BUTTONS = [name for name in PLACES if name.startswith("cmd")]
DAYS = [name for name in BUTTONS if name != "cmdkeluar"]

TAB_CYCLE = ["cmdsenin", "cmdselasa", "cmdrabu", "cmdkamis", "cmdjumat",
             "cmdsabtu", "txthasil", "cmdkeluar", "cmdsenin2", "cmdrabu2",
             "cmdminggu"]
# The buttons each access letter belongs to.
ACCESS = {"S": ["cmdsenin", "cmdselasa", "cmdsabtu"], "R": ["cmdrabu"],
          "K": ["cmdkamis", "cmdkeluar"], "J": ["cmdjumat"],
          "M": ["cmdminggu"]}
# Front to back, as the window stacks them.
STACK = ["cmdkeluar", "txthasil", "cmdminggu", "cmdsabtu", "cmdjumat",
         "cmdkamis", "cmdrabu2", "cmdrabu", "cmdselasa", "cmdsenin2",
         "cmdsenin", "Label1", "LBLJADWAL", "Image1"]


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
