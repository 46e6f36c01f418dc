// The main window, as data: the runtime builds it from this description.
#pragma once

#include <array>

#include "platform/description.h"

namespace jadwal::window {

// The result box, the one control whose content the program changes.
inline constexpr std::string_view resultBox = "txthasil";

namespace detail {

inline constexpr platform::Colour red = 0x000000FF;
inline constexpr platform::Colour blue = 0x00FF0000;

}  // namespace detail

// Back to front: the picture, the labels, then the buttons and the result
// box; each "Jam ke 2" button comes after its day's button, which it
// overlaps by one pixel. Every control has the window's font unless it names
// its own.
inline constexpr auto form1Controls =
    std::to_array<platform::ControlDescription>({
        {.kind = platform::ControlKind::image,
         .name = "Image1",
         .rect = {-120, 0, 7500, 5625},
         .picture = platform::Picture::background},
        {.kind = platform::ControlKind::label,
         .name = "LBLJADWAL",
         .rect = {360, 240, 6015, 495},
         .caption = u"JADWAL PERKULIAHAN KELAS 12.3A.31 SEMESTER 3",
         .font = platform::Font{u"MS Sans Serif", 975, 700},
         .textColour = detail::red,
         .tabIndex = 0},
        {.kind = platform::ControlKind::label,
         .name = "Label1",
         .rect = {240, 960, 1695, 375},
         .caption = u"Silahkan Pilih Hari",
         .alignment = platform::Alignment::centre,
         .tabIndex = 1},
        {.kind = platform::ControlKind::commandButton,
         .name = "cmdsenin",
         .rect = {2160, 1080, 1095, 495},
         .caption = u"&SENIN",
         .tabIndex = 2},
        {.kind = platform::ControlKind::commandButton,
         .name = "cmdsenin2",
         .rect = {3240, 1200, 855, 375},
         .caption = u"Jam ke 2",
         .tabIndex = 10,
         .accessibleDescription = u"SENIN, jam ke 2"},
        {.kind = platform::ControlKind::commandButton,
         .name = "cmdselasa",
         .rect = {2160, 1680, 1095, 495},
         .caption = u"&SELASA",
         .tabIndex = 3},
        {.kind = platform::ControlKind::commandButton,
         .name = "cmdrabu",
         .rect = {2160, 2280, 1095, 495},
         .caption = u"&RABU",
         .tabIndex = 4},
        {.kind = platform::ControlKind::commandButton,
         .name = "cmdrabu2",
         .rect = {3240, 2400, 855, 375},
         .caption = u"Jam ke 2",
         .tabIndex = 11,
         .accessibleDescription = u"RABU, jam ke 2"},
        {.kind = platform::ControlKind::commandButton,
         .name = "cmdkamis",
         .rect = {4920, 1080, 1095, 495},
         .caption = u"&KAMIS",
         .tabIndex = 5},
        {.kind = platform::ControlKind::commandButton,
         .name = "cmdjumat",
         .rect = {4920, 1680, 1095, 495},
         .caption = u"&JUM'AT",
         .tabIndex = 6},
        {.kind = platform::ControlKind::commandButton,
         .name = "cmdsabtu",
         .rect = {4920, 2280, 1095, 495},
         .caption = u"&SABTU",
         .tabIndex = 7},
        {.kind = platform::ControlKind::commandButton,
         .name = "cmdminggu",
         .rect = {4920, 2880, 1095, 375},
         .caption = u"&MINGGU",
         .tabIndex = 12},
        {.kind = platform::ControlKind::textBox,
         .name = resultBox,
         .rect = {240, 3360, 5775, 975},
         .textColour = detail::red,
         .tabIndex = 8,
         .accessibleName = u"Hasil"},
        {.kind = platform::ControlKind::commandButton,
         .name = "cmdkeluar",
         .rect = {5280, 4560, 1095, 375},
         .caption = u"&KELUAR",
         .tabIndex = 9},
    });

// On a screen narrower than the window (a phone held upright, 360 pixels
// wide): the labels at the left edge, the buttons beneath the prompt as
// they stand beside it, the result box across the whole width. Every
// button keeps its size, at least 24 x 24 pixels, a finger's target.
inline constexpr auto form1NarrowPlaces =
    std::to_array<platform::ControlPlace>({
        {"Image1", {-120, 0, 7500, 5625}},
        {"LBLJADWAL", {120, 180, 5160, 495}},
        {"Label1", {120, 840, 1695, 375}},
        {"cmdsenin", {120, 1320, 1095, 495}},
        {"cmdsenin2", {1200, 1440, 855, 375}},
        {"cmdselasa", {120, 1920, 1095, 495}},
        {"cmdrabu", {120, 2520, 1095, 495}},
        {"cmdrabu2", {1200, 2640, 855, 375}},
        {"cmdkamis", {2880, 1320, 1095, 495}},
        {"cmdjumat", {2880, 1920, 1095, 495}},
        {"cmdsabtu", {2880, 2520, 1095, 495}},
        {"cmdminggu", {2880, 3120, 1095, 375}},
        {resultBox, {120, 3600, 5160, 975}},
        {"cmdkeluar", {4185, 4800, 1095, 375}},
    });

// Narrower still (320 pixels, the least width a page is read at without
// sideways scrolling): the heading on two lines, the result box and
// KELUAR's right edge 40 pixels further left.
inline constexpr auto form1NarrowestPlaces =
    std::to_array<platform::ControlPlace>({
        {"Image1", {-120, 0, 7500, 5625}},
        {"LBLJADWAL", {120, 180, 4560, 495}},
        {"Label1", {120, 840, 1695, 375}},
        {"cmdsenin", {120, 1320, 1095, 495}},
        {"cmdsenin2", {1200, 1440, 855, 375}},
        {"cmdselasa", {120, 1920, 1095, 495}},
        {"cmdrabu", {120, 2520, 1095, 495}},
        {"cmdrabu2", {1200, 2640, 855, 375}},
        {"cmdkamis", {2880, 1320, 1095, 495}},
        {"cmdjumat", {2880, 1920, 1095, 495}},
        {"cmdsabtu", {2880, 2520, 1095, 495}},
        {"cmdminggu", {2880, 3120, 1095, 375}},
        {resultBox, {120, 3600, 4560, 975}},
        {"cmdkeluar", {3585, 4800, 1095, 375}},
    });

inline constexpr platform::Arrangement Form1Narrowest{
    .clientWidth = 4800,
    .clientHeight = 5295,
    .places = form1NarrowestPlaces,
};

inline constexpr platform::Arrangement Form1Narrow{
    .clientWidth = 5400,
    .clientHeight = 5295,
    .places = form1NarrowPlaces,
    .narrower = &Form1Narrowest,
};

inline constexpr platform::WindowDescription Form1{
    .name = "Form1",
    .caption = u"Trinsevo Semester 3 kelas 12.3A.31  by Belgorin",
    .background = detail::blue,
    .clientWidth = 6555,
    .clientHeight = 4995,
    .font = {u"MS Sans Serif", 825, 700},
    .controls = form1Controls,
    .narrow = &Form1Narrow,
};

}  // namespace jadwal::window
