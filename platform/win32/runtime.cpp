#include <windows.h>

#include "platform/runtime.h"

namespace jadwal::platform {

void start(const Project&) { ExitProcess(failureExitCode); }

}  // namespace jadwal::platform
