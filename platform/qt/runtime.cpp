#include <cstdlib>

#include "platform/runtime.h"

namespace jadwal::platform {

void start(const Project&) { std::_Exit(failureExitCode); }

}  // namespace jadwal::platform
