// Writes a window's page from its description, when the site is built: the
// markup (index.html) and the styles (jadwal.css). The browser shows the
// finished window from these alone; the runtime's script then attaches to
// what is there (runtime.cpp, dom.js). Run by the build under Node:
//   jadwal_page <site folder> <script file name> <early.js>
#pragma once

#include "platform/description.h"

namespace jadwal::platform::web {

// The program's whole run: its arguments as above; returns its exit code.
int writePage(const WindowDescription& window, int argc, char** argv);

}  // namespace jadwal::platform::web
