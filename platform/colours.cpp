#include "platform/colours.h"

#include <algorithm>
#include <cmath>

namespace jadwal::platform {

namespace {

double linear(int channel) {
  const double value = channel / 255.0;
  return value <= 0.04045 ? value / 12.92
                          : std::pow((value + 0.055) / 1.055, 2.4);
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
