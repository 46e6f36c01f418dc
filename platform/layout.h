// What every backend needs to turn a window description into widgets:
// pixels and font heights at a given DPI, captions as shown, the focus cycle
// and finding a control by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/description.h"

namespace jadwal::platform {

constexpr int twipsPerInch = 1440;
constexpr int referenceDpi = 96;

struct PixelRect {
  int left;
  int top;
  int width;
  int height;
};

// Rounds to the nearest pixel, halves away from zero, so that a layout
// mirrored about the origin stays mirrored.
constexpr int toPixels(Twips twips, int dpi) {
  const long long scaled = static_cast<long long>(twips) * dpi;
  const long long half = twipsPerInch / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / twipsPerInch
                                      : -((-scaled + half) / twipsPerInch));
}

constexpr PixelRect toPixels(const TwipRect& rect, int dpi) {
  // Right and bottom edges are rounded, not the sizes, so that controls that
  // touch in twips still touch in pixels.
  const int left = toPixels(rect.left, dpi);
  const int top = toPixels(rect.top, dpi);
  return {left, top, toPixels(rect.left + rect.width, dpi) - left,
          toPixels(rect.top + rect.height, dpi) - top};
}

// The character height (the em, without internal leading) of a font.
constexpr int fontPixelHeight(const Font& font, int dpi) {
  return (font.centipoints * dpi + 3600) / 7200;
}

// A caption as shown, without its access-letter marks ("&&" is a literal
// ampersand).
std::u16string shownText(std::u16string_view caption);

// The shown captions of the window's labels, in order, one a line: what a
// screen reader is told of the window as it appears.
std::u16string labelsText(const WindowDescription& window);

// A caption's access letter in upper case ("&Rabu" gives 'R'), or 0: the
// letter after the first single '&'. For toolkits that do not read the marks
// themselves.
char16_t accessLetter(std::u16string_view caption);

// The controls that take the focus, in tab order.
std::vector<const ControlDescription*> tabCycle(
    const WindowDescription& window);

// The control of that name; null if there is none.
const ControlDescription* findControl(const WindowDescription& window,
                                      std::string_view name);

// The control the focus moves to from `current` with Tab (or Shift+Tab when
// `backwards`); the first in the cycle when `current` takes no focus.
const ControlDescription* nextInTabCycle(const WindowDescription& window,
                                         std::string_view current,
                                         bool backwards);

// What Alt with an access letter does, for toolkits that leave it to us: the
// one command button with that letter is pressed; among several that share
// it the focus moves on to the next, in tab order, from the focused one if
// it has the letter, else from `reached` (the last button an access letter
// moved the focus to), else to the first. Pressing again thus reaches each
// of them in turn, wherever the focus went meanwhile. control is null when
// no button has the letter.
struct AccessKeyAction {
  const ControlDescription* control;
  bool press;
};
AccessKeyAction accessKeyAction(const WindowDescription& window,
                                char16_t letter, std::string_view current,
                                std::string_view reached = {});

}  // namespace jadwal::platform
