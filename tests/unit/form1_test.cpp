/*
 * Checks the described window Form1 and its two narrower arrangements as plain data, without
 * building a window. The tests look controls up by name, compare their rectangles in twips, and
 * take a control's index in Form1.controls as its place in the stacking order, later ones lying in
 * front. The narrower arrangements must list the same controls at the same indices, so one index
 * serves both lists. Expected values are spelled out here instead of being computed from the
 * description, so an edit to the form has to be repeated in this file.
 */
#include "window/form1.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "platform/layout.h"
#include "window/handlers.h"

namespace jadwal::window {
namespace {

using platform::ControlKind;
using platform::TwipRect;

// Throws for an unknown name, so a misspelt control fails its test instead of dereferencing null.
// The reference points into Form1.controls itself, which stackPosition relies on.
const platform::ControlDescription& control(std::string_view name) {
  const auto* found = platform::findControl(Form1, name);
  if (!found) throw std::invalid_argument(std::string(name));
  return *found;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: with a at left 0 and
// width 15, and b at left 15, the test b.left < a.left + a.width is 15 < 15, which is false.
bool overlaps(const TwipRect& a, const TwipRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width &&
         a.top < b.top + b.height && b.top < a.top + a.height;
}

// Pointer distance from the first control gives the index; 0 is the rearmost control.
std::size_t stackPosition(std::string_view name) {
  return static_cast<std::size_t>(&control(name) - Form1.controls.data());
}

TEST(Form1, WindowProperties) {
  EXPECT_EQ(Form1.caption, u"Trinsevo Semester 3 kelas 12.3A.31  by Belgorin");
  EXPECT_EQ(Form1.background, 0x00FF0000u);
  EXPECT_EQ(Form1.clientWidth, 6555);
  EXPECT_EQ(Form1.clientHeight, 4995);
  EXPECT_EQ(Form1.controls.size(), 14u);
}

TEST(Form1, EveryPlaceAndSizeIsWholePixelsAt96Dpi) {
  // An inch has 1440 twips, so at 96 dpi a pixel is 1440 / 96 = 15 twips. The client width of 6555
  // is thus 437 pixels and the height of 4995 is 333.
  EXPECT_EQ(Form1.clientWidth % 15, 0);
  EXPECT_EQ(Form1.clientHeight % 15, 0);
  for (const auto& c : Form1.controls) {
    SCOPED_TRACE(c.name);
    for (int value : {c.rect.left, c.rect.top, c.rect.width, c.rect.height})
      EXPECT_EQ(value % 15, 0) << value;
    EXPECT_GT(c.rect.width, 0);
    EXPECT_GT(c.rect.height, 0);
  }
}

TEST(Form1, TabCycleRunsAsTheClassArrangedIt) {
  std::vector<std::string_view> names;
  for (const auto* c : platform::tabCycle(Form1)) names.push_back(c->name);
  // Eleven of the fourteen controls: the two labels and the picture are left out of the cycle.
  const std::vector<std::string_view> expected = {
      "cmdsenin", "cmdselasa", "cmdrabu",   "cmdkamis", "cmdjumat", "cmdsabtu",
      "txthasil", "cmdkeluar", "cmdsenin2", "cmdrabu2", "cmdminggu"};
  EXPECT_EQ(names, expected);
  // The labels hold tab indices 0 and 1 but never take the focus.
  EXPECT_EQ(control("LBLJADWAL").tabIndex, 0);
  EXPECT_EQ(control("Label1").tabIndex, 1);
  EXPECT_EQ(control("Image1").tabIndex, platform::noTabIndex);
  std::set<int> indices;
  for (const auto& c : Form1.controls)
    if (c.tabIndex != platform::noTabIndex) {
      // insert reports false in second when the index is already in the set, so two controls
      // sharing a tab index fail here.
      EXPECT_TRUE(indices.insert(c.tabIndex).second) << c.name;
    }
}

TEST(Form1, AccessLettersFollowTheCaptions) {
  const std::map<std::string_view, char16_t> expected = {
      {"cmdsenin", u'S'},  {"cmdselasa", u'S'}, {"cmdrabu", u'R'},
      {"cmdkamis", u'K'},  {"cmdjumat", u'J'},  {"cmdsabtu", u'S'},
      {"cmdkeluar", u'K'}, {"cmdminggu", u'M'}, {"cmdsenin2", 0},
      {"cmdrabu2", 0},     {"LBLJADWAL", 0},    {"Label1", 0},
      {"txthasil", 0},     {"Image1", 0}};
  for (const auto& c : Form1.controls) {
    SCOPED_TRACE(c.name);
    // Must stop the test before the lookup below, since at throws for a name that the map lacks. A
    // control added to the form therefore needs its own line in the table.
    ASSERT_TRUE(expected.contains(c.name));
    EXPECT_EQ(platform::accessLetter(c.caption), expected.at(c.name));
  }
  EXPECT_EQ(control("cmdkeluar").caption, u"&KELUAR");
  EXPECT_EQ(control("cmdsenin2").caption, control("cmdrabu2").caption);
  EXPECT_EQ(control("cmdsenin2").caption, u"Jam ke 2");
}

TEST(Form1, DayButtonsCarryTheirCaptionsAndShowTheirOwnEntries) {
  using timetable::Day;
  using timetable::Slot;
  struct Expected {
    std::string_view control;
    std::u16string_view caption;
    Day day;
    Slot slot;
  };
  // Written out again on purpose: a typo in either copy fails the test.
  constexpr Expected expected[] = {
      {"cmdsenin", u"&SENIN", Day::monday, Slot::first},
      {"cmdsenin2", u"Jam ke 2", Day::monday, Slot::second},
      {"cmdselasa", u"&SELASA", Day::tuesday, Slot::only},
      {"cmdrabu", u"&RABU", Day::wednesday, Slot::first},
      {"cmdrabu2", u"Jam ke 2", Day::wednesday, Slot::second},
      {"cmdkamis", u"&KAMIS", Day::thursday, Slot::only},
      {"cmdjumat", u"&JUM'AT", Day::friday, Slot::only},
      {"cmdsabtu", u"&SABTU", Day::saturday, Slot::only},
      {"cmdminggu", u"&MINGGU", Day::sunday, Slot::only},
  };
  // Has to be an ASSERT: the loop reads expected[i] for each index of dayButtons and would run
  // past the array if the form had more buttons.
  ASSERT_EQ(dayButtons.size(), std::size(expected));
  for (std::size_t i = 0; i < dayButtons.size(); ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.control);
    EXPECT_EQ(dayButtons[i].control, e.control);
    EXPECT_EQ(control(e.control).kind, ControlKind::commandButton);
    EXPECT_EQ(control(e.control).caption, e.caption);
    ASSERT_NE(findEntry(e.control), nullptr);
    // Compares addresses, not texts, so the button must lead to the very entry of the timetable
    // and not to an equal copy.
    EXPECT_EQ(findEntry(e.control), timetable::findEntry(e.day, e.slot));
  }
  EXPECT_EQ(findEntry("cmdkeluar"), nullptr);
  EXPECT_EQ(findEntry("CMDSENIN"), nullptr);
  EXPECT_EQ(findEntry(""), nullptr);
  // Evaluated while compiling. Index 4 is Wednesday's second slot, after two entries for Monday,
  // one for Tuesday and Wednesday's first.
  static_assert(&entry("cmdrabu2") == &timetable::entries[4]);
}

TEST(Form1, OnlyTheJamKe2ButtonsOverlapTheirDaysBesidesThePicture) {
  // Comparing addresses with &a < &b takes a pair once and puts the control further back first, so
  // the day button comes before its \"Jam ke 2\" button in the set.
  std::set<std::pair<std::string_view, std::string_view>> pairs;
  for (const auto& a : Form1.controls)
    for (const auto& b : Form1.controls)
      if (&a < &b && a.kind != ControlKind::image &&
          b.kind != ControlKind::image && overlaps(a.rect, b.rect))
        pairs.insert({a.name, b.name});
  const std::set<std::pair<std::string_view, std::string_view>> expected = {
      {"cmdsenin", "cmdsenin2"}, {"cmdrabu", "cmdrabu2"}};
  EXPECT_EQ(pairs, expected);
  // One pixel of overlap, along the day button's whole right edge, and the
  // "Jam ke 2" button is drawn in front.
  for (auto [day, second] : expected) {
    const auto& d = control(day).rect;
    const auto& s = control(second).rect;
    EXPECT_EQ(d.left + d.width - s.left, 15);
    EXPECT_GT(stackPosition(second), stackPosition(day));
  }
}

TEST(Form1, ThePictureLiesBehindAllAndCoversTheClientArea) {
  const auto& image = control("Image1");
  EXPECT_EQ(stackPosition("Image1"), 0u);
  EXPECT_EQ(image.picture, platform::Picture::background);
  // 500 by 375 pixels are 7500 by 5625 twips, 945 wider and 630 higher than the client area. The
  // four checks that follow thus allow a left from -945 to 0 and a top from -630 to 0.
  EXPECT_EQ(image.rect.width, 500 * 15);
  EXPECT_EQ(image.rect.height, 375 * 15);
  EXPECT_LE(image.rect.left, 0);
  EXPECT_LE(image.rect.top, 0);
  EXPECT_GE(image.rect.left + image.rect.width, Form1.clientWidth);
  EXPECT_GE(image.rect.top + image.rect.height, Form1.clientHeight);
  for (const auto& c : Form1.controls) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(overlaps(c.rect, image.rect));
    // Labels must lie behind the first day button, so a button that came to overlap one would be
    // drawn over it.
    if (c.kind == ControlKind::label) {
      EXPECT_LT(stackPosition(c.name), stackPosition("cmdsenin"));
    }
  }
}

TEST(Form1, FontsAndColours) {
  for (const auto& c : Form1.controls) {
    SCOPED_TRACE(c.name);
    if (c.kind == ControlKind::image) continue;
    const platform::Font& font = platform::fontOf(Form1, c);
    EXPECT_EQ(font.face, u"MS Sans Serif");
    EXPECT_EQ(font.weight, 700);
    // Hundredths of a point: 975 is 9.75 points and 825 is 8.25.
    EXPECT_EQ(font.centipoints, c.name == "LBLJADWAL" ? 975 : 825);
    const bool red = c.name == "LBLJADWAL" || c.name == "txthasil";
    EXPECT_EQ(c.textColour.has_value(), red);
    if (red) {
      EXPECT_EQ(*c.textColour, 0x000000FFu);
    }
  }
  EXPECT_EQ(control("LBLJADWAL").alignment, platform::Alignment::left);
  EXPECT_EQ(control("Label1").alignment, platform::Alignment::centre);
  EXPECT_EQ(control("txthasil").caption, u"");
}

// Each narrower arrangement, and the width it must fit: 360 pixels, a phone
// held upright; 320, the least width a page must be read at.
class Narrower : public ::testing::TestWithParam<
                     std::pair<const platform::Arrangement*, int>> {};

// Runs the Narrower tests once for each pair. The width is in pixels and is turned into twips
// where it is compared.
INSTANTIATE_TEST_SUITE_P(Form1, Narrower,
                         ::testing::Values(std::pair{&Form1Narrow, 360},
                                           std::pair{&Form1Narrowest, 320}));

TEST(Form1Narrow, AreTheWindowsNarrowerArrangementsInTurn) {
  // Arrangements form a chain from the window's narrow through narrower, ending in null, and the
  // client width must shrink at each step.
  ASSERT_EQ(Form1.narrow, &Form1Narrow);
  EXPECT_EQ(Form1Narrow.narrower, &Form1Narrowest);
  EXPECT_EQ(Form1Narrowest.narrower, nullptr);
  EXPECT_LT(Form1Narrowest.clientWidth, Form1Narrow.clientWidth);
  EXPECT_LT(Form1Narrow.clientWidth, Form1.clientWidth);
}

TEST_P(Narrower, PlacesTheSameControlsInTheSameOrderWithinItsWidth) {
  const platform::Arrangement& arrangement = *GetParam().first;
  const auto& places = arrangement.places;
  // The loop uses one index for both lists, so their lengths have to agree before it starts.
  ASSERT_EQ(places.size(), Form1.controls.size());
  // 360 pixels allow 5400 twips, 320 allow 4800.
  EXPECT_LE(arrangement.clientWidth, GetParam().second * 15);
  EXPECT_EQ(arrangement.clientWidth % 15, 0);
  EXPECT_EQ(arrangement.clientHeight % 15, 0);
  std::set<std::pair<std::string_view, std::string_view>> overlapping;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const auto& c = Form1.controls[i];
    const TwipRect& r = places[i].rect;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(places[i].name, c.name);
    for (const platform::Twips v : {r.left, r.top, r.width, r.height})
      EXPECT_EQ(v % 15, 0);
    // The picture is larger than the client area, so it has to skip the bounds and overlap checks
    // meant for the other controls.
    if (c.kind == ControlKind::image) {
      // The picture as it was, still covering the client area.
      EXPECT_EQ(r.width, c.rect.width);
      EXPECT_EQ(r.height, c.rect.height);
      EXPECT_GE(r.left + r.width, arrangement.clientWidth);
      EXPECT_GE(r.top + r.height, arrangement.clientHeight);
      continue;
    }
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.left + r.width, arrangement.clientWidth);
    EXPECT_LE(r.top + r.height, arrangement.clientHeight);
    if (c.kind == ControlKind::commandButton) {
      // The size it has on the desktop, at least a 24-pixel target.
      EXPECT_EQ(r.width, c.rect.width);
      EXPECT_EQ(r.height, c.rect.height);
      EXPECT_GE(r.width, 24 * 15);
      EXPECT_GE(r.height, 24 * 15);
    }
    // Starting at i + 1 compares a pair once, with the control further back named first, as the
    // expected set has it.
    for (std::size_t j = i + 1; j < places.size(); ++j)
      if (Form1.controls[j].kind != ControlKind::image &&
          overlaps(r, places[j].rect))
        overlapping.insert({c.name, places[j].name});
  }
  // As in the described arrangement: only each "Jam ke 2" over its day.
  const std::set<std::pair<std::string_view, std::string_view>> expected = {
      {"cmdsenin", "cmdsenin2"}, {"cmdrabu", "cmdrabu2"}};
  EXPECT_EQ(overlapping, expected);
}

}  // namespace
}  // namespace jadwal::window
