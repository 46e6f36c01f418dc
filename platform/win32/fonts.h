// The description's fonts on Win32, made for one DPI, and what the font
// mapper really draws with them.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/description.h"
#include "platform/win32/scoped.h"

namespace jadwal::platform::win32 {

// Each font at its height in pixels at that DPI. A face that cannot give
// that height (a bitmap face with a few sizes only, such as "MS Sans
// Serif") or does not draw its weight there (checked by the ink it draws,
// not by what it says of itself) is replaced by a scalable sans-serif one
// that does, whose captions fit their controls.
class Fonts {
 public:
  Fonts() = default;
  Fonts(const WindowDescription& window, int dpi);
  HFONT find(const Font& font) const;

 private:
  struct Made {
    Font font;
    ScopedFont handle;
  };
  std::vector<Made> fonts_;
};

}  // namespace jadwal::platform::win32
