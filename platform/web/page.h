// Writes a window's page from its description, when the site is built: one
// file (index.html) with the markup, the styles and the program (its script
// and its wasm), so that the window and what answers it come in one
// response, a round trip sooner than files asked for once the page is
// there. The browser shows the finished window from the markup and styles
// alone; the runtime's script then attaches to what is there (runtime.cpp,
// dom.js). Run by the build under Node:
//   jadwal_page <site folder> <early.js> <program's script> <its wasm>
#pragma once

#include "platform/description.h"

namespace jadwal::platform::web {

// The program's whole run: its arguments as above; returns its exit code.
int writePage(const WindowDescription& window, int argc, char** argv);

}  // namespace jadwal::platform::web
