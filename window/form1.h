// The main window, as data: the runtime builds it from this description.
#pragma once

#include <array>

#include "platform/description.h"
#include "timetable/timetable.h"

namespace jadwal::window {

namespace detail {

using platform::Alignment;
using platform::ControlDescription;
using platform::ControlKind;
using platform::Font;
using platform::noTabIndex;
using platform::Picture;

inline constexpr platform::Colour red = 0x000000FF;
inline constexpr platform::Colour blue = 0x00FF0000;

inline constexpr Font body{u"MS Sans Serif", 825, 700};
inline constexpr Font heading{u"MS Sans Serif", 975, 700};

constexpr std::u16string_view captionOf(std::string_view control) {
  return timetable::findEntry(control)->caption;
}

constexpr ControlDescription button(std::string_view name,
                                    platform::TwipRect rect, int tabIndex,
                                    std::u16string_view caption) {
  return {name,         ControlKind::commandButton, rect, caption, body,
          std::nullopt, Alignment::centre,          tabIndex, Picture::none};
}

constexpr ControlDescription dayButton(std::string_view name,
                                       platform::TwipRect rect, int tabIndex) {
  return button(name, rect, tabIndex, captionOf(name));
}

}  // namespace detail

// The result box, the one control whose content the program changes.
inline constexpr std::string_view resultBox = "txthasil";

// Back to front: the picture, the labels, then the buttons and the result
// box; each "Jam ke 2" button comes after its day's button, which it
// overlaps by one pixel.
inline constexpr std::array<platform::ControlDescription, 14> form1Controls{{
    {"Image1", detail::ControlKind::image, {-120, 0, 7500, 5625}, u"",
     detail::body, std::nullopt, detail::Alignment::left, detail::noTabIndex,
     detail::Picture::background},
    {"LBLJADWAL", detail::ControlKind::label, {360, 240, 6015, 495},
     u"JADWAL PERKULIAHAN KELAS 12.3A.31 SEMESTER 3", detail::heading,
     detail::red, detail::Alignment::left, 0, detail::Picture::none},
    {"Label1", detail::ControlKind::label, {240, 960, 1695, 375},
     u"Silahkan Pilih Hari", detail::body, std::nullopt,
     detail::Alignment::centre, 1, detail::Picture::none},
    detail::dayButton("cmdsenin", {2160, 1080, 1095, 495}, 2),
    detail::dayButton("cmdsenin2", {3240, 1200, 855, 375}, 10),
    detail::dayButton("cmdselasa", {2160, 1680, 1095, 495}, 3),
    detail::dayButton("cmdrabu", {2160, 2280, 1095, 495}, 4),
    detail::dayButton("cmdrabu2", {3240, 2400, 855, 375}, 11),
    detail::dayButton("cmdkamis", {4920, 1080, 1095, 495}, 5),
    detail::dayButton("cmdjumat", {4920, 1680, 1095, 495}, 6),
    detail::dayButton("cmdsabtu", {4920, 2280, 1095, 495}, 7),
    detail::dayButton("cmdminggu", {4920, 2880, 1095, 375}, 12),
    {std::string_view(resultBox), detail::ControlKind::textBox,
     {240, 3360, 5775, 975}, u"", detail::body, detail::red,
     detail::Alignment::left, 8, detail::Picture::none},
    detail::button("cmdkeluar", {5280, 4560, 1095, 375}, 9, u"&KELUAR"),
}};

inline constexpr platform::WindowDescription Form1{
    "Form1", u"Trinsevo Semester 3 kelas 12.3A.31  by Belgorin", detail::blue,
    6555, 4995, form1Controls};

}  // namespace jadwal::window
