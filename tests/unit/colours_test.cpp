/*
 * Pins contrastRatio to known values and to symmetry, then uses it to judge which background
 * editBackground picks for red text; the three colours below feed both tests.
 */
#include "platform/colours.h"

#include <gtest/gtest.h>

namespace jadwal::platform {
namespace {

// Red sits in the low byte, so 0x00FFFF00 further down is full green and blue with no red.
constexpr Colour red = 0x000000FF;
constexpr Colour white = 0x00FFFFFF;
constexpr Colour black = 0x00000000;

TEST(Colours, ContrastRatiosAsTheSrgbFormulaGivesThem) {
  struct Case {
    Colour a;
    Colour b;
    double ratio;
  };
  for (const Case c : {Case{black, white, 21.0}, Case{white, white, 1.0},
                       Case{red, white, 4.0}, Case{red, black, 5.25},
                       Case{0x00777777, white, 4.48}}) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.a << " on " << c.b);
    EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01);
    EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a));
  }
}

TEST(Colours, ARedEditKeepsTheSchemesBackgroundOnlyWhereItReadsAsWell) {
  struct Case {
    Colour scheme;
    Colour expected;
  };
  // Dark schemes' greys give red text 2 to 3:1; black gives it more than
  // white does.
  for (const Case c :
       {Case{white, white}, Case{0x002D2D2D, white}, Case{0x00353535, white},
        Case{0x00E0E0E0, white}, Case{black, black}, Case{0x00FFFF00, white}}) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.scheme);
    const Colour background = editBackground(red, c.scheme);
    EXPECT_EQ(background, c.expected);
    // White is the floor: red reaches about 4:1 on it and 5.25:1 on black, so black is kept while
    // the greys and 0x00FFFF00 give way to white.
    EXPECT_GE(contrastRatio(red, background), contrastRatio(red, white));
  }
}

}  // namespace
}  // namespace jadwal::platform
