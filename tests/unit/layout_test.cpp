/*
 * Runs the layout and keyboard rules on plain values and descriptions, without creating a window.
 * The first tests bring lengths, font sizes and captions of their own. The tab, label and
 * access-key tests work on window::Form1, so renaming or reordering its controls changes what they
 * must expect. The access-key cases lean on the same tab order that the cycle test walks.
 */
#include "platform/layout.h"

#include <gtest/gtest.h>

#include "window/form1.h"

namespace jadwal::platform {
namespace {

// A twip is 1/1440 inch, so pixels are twips * dpi / 1440, rounded to the nearest: 6555 at 144 is
// 655.5 and gives 656, 7 at 96 is 0.47 and gives 0. Negative lengths do the same: -8 at 96 is
// -0.53 and gives -1, where truncation would give 0.
TEST(Twips, TurnIntoPixelsAtTheWindowsDpi) {
  struct Case {
    Twips twips;
    int dpi;
    int pixels;
  };
  for (const Case c :
       {Case{6555, 96, 437}, Case{4995, 96, 333}, Case{6555, 144, 656},
        Case{4995, 144, 500}, Case{-120, 96, -8}, Case{-120, 144, -12},
        Case{15, 96, 1}, Case{7, 96, 0}, Case{8, 96, 1}, Case{-8, 96, -1},
        Case{0, 192, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.twips << " at " << c.dpi);
    EXPECT_EQ(toPixels(c.twips, c.dpi), c.pixels);
  }
}

TEST(Twips, ControlsThatTouchStillTouchWhenScaled) {
  // 144 dpi gives 1.5 pixels for every 15 twips: edges, not sizes, round.
  const TwipRect a{15, 15, 15, 15};
  const TwipRect b{30, 15, 15, 15};
  // At 144 dpi a runs from 1.5 to 3 pixels, rounded to 2 and 3, so it is 1 wide and b starts at 3.
  // Rounding the width of 1.5 by itself would give 2 and push a into b.
  for (int dpi : {96, 120, 144, 168}) {
    const PixelRect pa = toPixels(a, dpi);
    const PixelRect pb = toPixels(b, dpi);
    EXPECT_EQ(pa.left + pa.width, pb.left) << dpi;
  }
  const PixelRect client = toPixels(TwipRect{0, 0, 6555, 4995}, 144);
  EXPECT_EQ(client.width, 656);
  EXPECT_EQ(client.height, 500);
}

// Sizes are hundredths of a point, 72 points to the inch: 825 at 96 dpi is 8.25 * 96 / 72 = 11,
// and at 144 dpi it is 16.5, which rounds up to 17.
TEST(Fonts, PointSizesTurnIntoPixelHeights) {
  EXPECT_EQ(fontPixelHeight({u"x", 825, 700}, 96), 11);
  EXPECT_EQ(fontPixelHeight({u"x", 975, 700}, 96), 13);
  EXPECT_EQ(fontPixelHeight({u"x", 825, 700}, 144), 17);
  EXPECT_EQ(fontPixelHeight({u"x", 975, 700}, 144), 20);
}

TEST(AccessLetters, ComeFromTheFirstSingleAmpersand) {
  struct Case {
    std::u16string_view caption;
    // In upper case whatever the caption has; 0 when no letter is marked.
    char16_t letter;
    std::u16string_view shown;
  };
  // Ampersands pair up from the left: in the caption with three, the first two show as one and the
  // third marks the x. One at the very end has nothing to mark and stays visible.
  for (const Case c :
       {Case{u"&SENIN", u'S', u"SENIN"}, Case{u"&JUM'AT", u'J', u"JUM'AT"},
        Case{u"Jam ke 2", 0, u"Jam ke 2"}, Case{u"a&b", u'B', u"ab"},
        Case{u"R&&D", 0, u"R&D"}, Case{u"&&&x", u'X', u"&x"},
        Case{u"end&", 0, u"end&"}, Case{u"", 0, u""}}) {
    EXPECT_EQ(accessLetter(c.caption), c.letter);
    EXPECT_TRUE(shownText(c.caption) == c.shown);
  }
}

TEST(TabCycle, WrapsBothWaysAndStartsFromTheFirst) {
  const auto& form = window::Form1;
  EXPECT_EQ(nextInTabCycle(form, "cmdminggu", false)->name, "cmdsenin");
  EXPECT_EQ(nextInTabCycle(form, "cmdsenin", true)->name, "cmdminggu");
  EXPECT_EQ(nextInTabCycle(form, "cmdsabtu", false)->name, "txthasil");
  EXPECT_EQ(nextInTabCycle(form, "cmdsenin2", true)->name, "cmdkeluar");
  // From something that takes no focus (the window itself, a label).
  EXPECT_EQ(nextInTabCycle(form, "Form1", false)->name, "cmdsenin");
  EXPECT_EQ(nextInTabCycle(form, "Label1", true)->name, "cmdminggu");
  // Eleven steps go round once.
  std::string_view at = "cmdsenin";
  // Returning after 11 steps means a cycle of 11 controls, or one that stands still, since 11 is
  // prime. A further control that takes the focus changes this number.
  for (int i = 0; i < 11; ++i) at = nextInTabCycle(form, at, false)->name;
  EXPECT_EQ(at, "cmdsenin");
}

TEST(LabelsText, IsTheLabelsAsShownInOrderOneALine) {
  EXPECT_TRUE(labelsText(window::Form1) ==
              u"JADWAL PERKULIAHAN KELAS 12.3A.31 SEMESTER 3\n"
              u"Silahkan Pilih Hari");
  // Access marks go; buttons and boxes are not labels.
  const ControlDescription controls[] = {
      {.kind = ControlKind::commandButton, .caption = u"&OK"},
      {.kind = ControlKind::label, .caption = u"R&&D"},
      {.kind = ControlKind::textBox, .caption = u"typed"},
      {.kind = ControlKind::label, .caption = u"&Name"}};
  // A copy, so that Form1 keeps its own controls for the other tests.
  WindowDescription window = window::Form1;
  window.controls = controls;
  EXPECT_TRUE(labelsText(window) == u"R&D\nName");
  window.controls = {};
  EXPECT_TRUE(labelsText(window).empty());
}

TEST(AccessKeys, OneButtonIsPressedSharedLettersMoveTheFocusInTurn) {
  const auto& form = window::Form1;
  struct Case {
    char16_t letter;
    // Where the focus is; may name something outside the tab cycle, such as the window.
    std::string_view from;
    std::string_view reached;  // the last button a letter moved the focus to
    std::string_view control;  // empty: nobody's letter
    // True when the letter belongs to one button alone, which is then clicked and not just
    // focused.
    bool press;
  };
  for (const Case c : {
           Case{u'R', "cmdsenin", "", "cmdrabu", true},
           Case{u'R', "txthasil", "cmdselasa", "cmdrabu", true},
           Case{u'M', "Form1", "", "cmdminggu", true},
           Case{u'X', "cmdsenin", "", "", false},
           // S: cmdsenin, cmdselasa, cmdsabtu in tab order; from the focus
           // when it is on one of them.
           Case{u'S', "cmdsenin", "", "cmdselasa", false},
           Case{u'S', "cmdselasa", "cmdsenin", "cmdsabtu", false},
           Case{u'S', "cmdsabtu", "", "cmdsenin", false},
           // Else from the last one reached, else the first.
           Case{u'S', "txthasil", "cmdselasa", "cmdsabtu", false},
           Case{u'S', "txthasil", "cmdsabtu", "cmdsenin", false},
           Case{u'S', "cmdrabu", "cmdkamis", "cmdsenin", false},
           Case{u'S', "Form1", "", "cmdsenin", false},
           // K: cmdkamis, then cmdkeluar after the result box.
           Case{u'K', "txthasil", "", "cmdkamis", false},
           Case{u'K', "cmdkamis", "", "cmdkeluar", false},
           Case{u'K', "cmdkeluar", "", "cmdkamis", false},
       }) {
    SCOPED_TRACE(::testing::Message() << static_cast<char>(c.letter) << " from "
                                      << c.from << " after " << c.reached);
    const AccessKeyAction action =
        accessKeyAction(form, c.letter, c.from, c.reached);
    if (c.control.empty()) {
      EXPECT_EQ(action.control, nullptr);
      continue;
    }
    // Stops the whole test on null, since the next lines read through the pointer.
    ASSERT_NE(action.control, nullptr);
    EXPECT_EQ(action.control->name, c.control);
    EXPECT_EQ(action.press, c.press);
  }
}

}  // namespace
}  // namespace jadwal::platform
