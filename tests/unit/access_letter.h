// The access letter of a caption, as the toolkits find it themselves (BUTTON
// and QPushButton read the '&' marks): what the tests expect each button's
// letter to be.
#pragma once

#include <cstddef>
#include <string_view>

namespace jadwal::testing {

// The access letter of a caption in upper case ("&Rabu" gives 'R'), or 0.
// "&&" is a literal ampersand.
constexpr char16_t accessLetter(std::u16string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    const char16_t next = caption[i + 1];
    if (next == u'&') {
      ++i;
      continue;
    }
    return (next >= u'a' && next <= u'z') ? next - u'a' + u'A' : next;
  }
  return 0;
}

}  // namespace jadwal::testing
