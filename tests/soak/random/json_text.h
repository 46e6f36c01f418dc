// A text as the peeks print it for random_input.py: a JSON string, with
// every code unit beyond printable ASCII escaped, so the output stays ASCII
// whatever the program's texts hold.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace jadwal::test {

// CodeUnit: char16_t, or wchar_t where it holds UTF-16 (Windows).
template <typename CodeUnit>
std::string jsonText(std::basic_string_view<CodeUnit> text) {
  std::string out = "\"";
  for (const CodeUnit unit : text) {
    const auto code = static_cast<unsigned>(unit);
    if (code == '"' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code < 0x20 || code > 0x7E) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
      out += escaped;
    } else {
      out += static_cast<char>(code);
    }
  }
  return out + "\"";
}

}  // namespace jadwal::test
