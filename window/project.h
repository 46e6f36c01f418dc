// The project handed to the runtime: the start-up form and its bindings.
#pragma once

#include "platform/runtime.h"
#include "window/form1.h"
#include "window/handlers.h"

namespace jadwal::window {

inline const platform::Project project{Form1, bindings};

}  // namespace jadwal::window
