// Text as the Win32 API takes it.
#pragma once

#include <string>
#include <string_view>

namespace jadwal::platform::win32 {

// The description's UTF-16 text as a wchar_t string, which is UTF-16 on
// Windows.
inline std::wstring wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace jadwal::platform::win32
