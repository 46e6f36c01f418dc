#include "platform/qt/x_display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace jadwal::platform::qt {

namespace {

// Qt draws only on a true-colour screen: on one of 16 bits (15 with one
// unused) or more. On 8 bits its window stays black.
constexpr int fewestColourBits = 15;

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Qt's own choice of platform: the one named, else Wayland in a Wayland
// session, else X.
bool qtUsesX() {
  const std::string_view named = environment("QT_QPA_PLATFORM");
  if (!named.empty()) return named.starts_with("xcb");
  return !(environment("XDG_SESSION_TYPE") == "wayland" &&
           !environment("WAYLAND_DISPLAY").empty());
}

class XConnection {
 public:
  XConnection() : connection_(xcb_connect(nullptr, &screenNumber_)) {}
  ~XConnection() { xcb_disconnect(connection_); }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  bool ok() const { return xcb_connection_has_error(connection_) == 0; }

  // The screen that the display name chose, or null.
  const xcb_screen_t* screen() const {
    int number = screenNumber_;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem;
         xcb_screen_next(&it))
      if (number-- == 0) return it.data;
    return nullptr;
  }

 private:
  int screenNumber_ = 0;
  xcb_connection_t* connection_;
};

const xcb_visualtype_t* rootVisual(const xcb_screen_t& screen) {
  for (auto depth = xcb_screen_allowed_depths_iterator(&screen); depth.rem;
       xcb_depth_next(&depth))
    for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
         xcb_visualtype_next(&visual))
      if (visual.data->visual_id == screen.root_visual) return visual.data;
  return nullptr;
}

}  // namespace

std::string unusableDisplay() {
  if (!qtUsesX()) return {};
  const std::string_view name = environment("DISPLAY");
  const XConnection display;
  if (!display.ok() || !display.screen()) {
    if (name.empty())
      return "jadwal: no display could be opened: DISPLAY is not set.";
    return "jadwal: no display could be opened: DISPLAY is \"" +
           std::string(name) + "\".";
  }
  const xcb_screen_t& screen = *display.screen();
  const xcb_visualtype_t* visual = rootVisual(screen);
  if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR ||
      screen.root_depth < fewestColourBits)
    return "jadwal: the screen of display \"" + std::string(name) +
           "\" shows " + std::to_string(screen.root_depth) +
           "-bit colour, and jadwal needs a true-colour screen of 16 bits or "
           "more.";
  return {};
}

}  // namespace jadwal::platform::qt
