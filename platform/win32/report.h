// The end of the program after an error that nothing caught.
#pragma once

#include <windows.h>

#include "platform/runtime.h"

namespace jadwal::platform::win32 {

// Tells the user, in a box owned by `owner` (which may be null), then ends
// the process with failureExitCode.
[[noreturn]] void reportAndEnd(HWND owner, const RuntimeError& error);

}  // namespace jadwal::platform::win32
