#include "platform/colours.h"

#include <algorithm>

namespace jadwal::platform {

namespace {

// x to the power 2.4, as the fifth root of x^12 by Newton's method: the C
// library's pow would add 10 KB to the Windows program. x is in (0.04, 1],
// where x^2 starts within a factor of two and ten steps are exact.
double power24(double x) {
  const double x2 = x * x;
  const double x4 = x2 * x2;
  const double x12 = x4 * x4 * x4;
  double root = x2;
  for (int step = 0; step < 10; ++step) {
    const double r2 = root * root;
    root -= (r2 * r2 * root - x12) / (5 * r2 * r2);
  }
  return root;
}

double linear(int channel) {
  const double value = channel / 255.0;
  return value <= 0.04045 ? value / 12.92 : power24((value + 0.055) / 1.055);
}

double luminance(Colour colour) {
  return 0.2126 * linear(redOf(colour)) + 0.7152 * linear(greenOf(colour)) +
         0.0722 * linear(blueOf(colour));
}

}  // namespace

double contrastRatio(Colour a, Colour b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour editBackground(Colour text, Colour schemeBackground) {
  return contrastRatio(text, schemeBackground) >=
                 contrastRatio(text, standardEditBackground)
             ? schemeBackground
             : standardEditBackground;
}

}  // namespace jadwal::platform
