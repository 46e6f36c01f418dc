#include "platform/win32/report.h"

#include <string>

#include "platform/error_report.h"

namespace jadwal::platform::win32 {

void reportAndEnd(HWND owner, const RuntimeError& error) {
  const std::u16string text = errorReportText(error);
  const std::u16string title(errorReportTitle);
  MessageBoxW(owner, reinterpret_cast<const wchar_t*>(text.c_str()),
              reinterpret_cast<const wchar_t*>(title.c_str()),
              MB_ICONERROR | MB_OK);
  ExitProcess(failureExitCode);
}

}  // namespace jadwal::platform::win32
