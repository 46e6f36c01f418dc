#include "platform/win32/report.h"

#include <string>

#include "platform/error_report.h"
#include "platform/win32/text.h"

namespace jadwal::platform::win32 {

namespace {

// " (8: Not enough memory ...)": the code, and the system's text for it
// where it has one, on one line.
std::wstring systemErrorText(DWORD code) {
  // By hand: the printf family would double the program file's size.
  std::wstring number;
  do {
    number.insert(number.begin(), static_cast<wchar_t>(L'0' + code % 10));
    code /= 10;
  } while (code);
  std::wstring text = L" (" + number;
  // No allocation by the system: the program may be short of memory.
  wchar_t words[512];
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS |
                                          FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                      nullptr, code, 0, words, 512, nullptr);
  std::wstring said(words, length);
  while (!said.empty() &&
         (said.back() == L' ' || said.back() == L'\r' || said.back() == L'\n'))
    said.pop_back();
  if (!said.empty()) text += L": " + said;
  return text + L")";
}

}  // namespace

void showReport(HWND owner, std::u16string_view title,
                std::u16string_view text) {
  MessageBoxW(owner, wide(text).c_str(), wide(title).c_str(),
              MB_ICONERROR | MB_OK);
}

void reportAndEnd(HWND owner, const RuntimeError& error, DWORD systemError) {
  std::u16string text = errorReportText(error);
  if (systemError != ERROR_SUCCESS) {
    const std::wstring said = systemErrorText(systemError);
    text.append(said.begin(), said.end());
  }
  showReport(owner, errorReportTitle, text);
  ExitProcess(failureExitCode);
}

}  // namespace jadwal::platform::win32
