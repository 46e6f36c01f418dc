// The end of the program after an error that nothing caught.
#pragma once

#include <windows.h>

#include <string_view>

#include "platform/runtime.h"

namespace jadwal::platform::win32 {

// An error's report, in a box owned by `owner` (which may be null); returns
// once the user has dismissed it.
void showReport(HWND owner, std::u16string_view title,
                std::u16string_view text);

// Tells the user, in a box owned by `owner` (which may be null), then ends
// the process with failureExitCode. A system error code other than
// ERROR_SUCCESS is told too, with the system's own words for it:
// "Run-time error in Form1: creating its window failed (8: Not enough
// memory ...)".
[[noreturn]] void reportAndEnd(HWND owner, const RuntimeError& error,
                               DWORD systemError = ERROR_SUCCESS);

}  // namespace jadwal::platform::win32
