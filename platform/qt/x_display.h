// Whether the X display that Qt would open can show the window. Checked
// before Qt opens it: without a display Qt aborts, and on a screen of
// indexed colours it paints nothing and later crashes.
#pragma once

#include <string>

namespace jadwal::platform::qt {

// Empty if the display can show the window, or if Qt will not use X;
// otherwise the reason, as one sentence for the user.
std::string unusableDisplay();

}  // namespace jadwal::platform::qt
