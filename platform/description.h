// The toolkit-free description of a window: what each backend builds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace jadwal::platform {

// 1/1440 inch; 15 twips make one pixel at 96 dpi.
using Twips = int;

struct TwipRect {
  Twips left;
  Twips top;
  Twips width;
  Twips height;
};

// 0x00BBGGRR: the low byte is red.
using Colour = std::uint32_t;

constexpr int redOf(Colour colour) { return static_cast<int>(colour & 0xFF); }
constexpr int greenOf(Colour colour) {
  return static_cast<int>((colour >> 8) & 0xFF);
}
constexpr int blueOf(Colour colour) {
  return static_cast<int>((colour >> 16) & 0xFF);
}

struct Font {
  std::u16string_view face;
  int centipoints;  // 825 is 8.25 pt
  int weight;       // 400 normal, 700 bold
};

enum class ControlKind { commandButton, textBox, label, image };

enum class Alignment { left, centre };

// The one picture a window can carry: the program file's background image.
enum class Picture { none, background };

constexpr int noTabIndex = -1;

// One control; a row states what differs from the defaults.
struct ControlDescription {
  ControlKind kind = ControlKind::label;
  std::string_view name{};
  TwipRect rect{};
  std::u16string_view caption{};       // '&' marks the access letter
  std::optional<Font> font{};          // nullopt: the window's
  std::optional<Colour> textColour{};  // nullopt: the toolkit's default
  Alignment alignment = Alignment::left;
  int tabIndex = noTabIndex;  // noTabIndex: never takes the focus
  Picture picture = Picture::none;
  // For screen readers, where the caption alone does not say it; empty: the
  // shown caption is the name, and there is no description.
  std::u16string_view accessibleName{};
  std::u16string_view accessibleDescription{};
};

// A control's place in another arrangement of its window.
struct ControlPlace {
  std::string_view name;
  TwipRect rect;
};

// The window's controls placed otherwise, for screens narrower than its
// client area: the same controls, listed in the same order (so the reading
// and tab order and the access keys stay), each at another place.
struct Arrangement {
  Twips clientWidth;
  Twips clientHeight;
  std::span<const ControlPlace> places;
  // For screens narrower still than this arrangement; null: none.
  const Arrangement* narrower = nullptr;
};

struct WindowDescription {
  std::string_view name;
  std::u16string_view caption;
  Colour background;
  Twips clientWidth;
  Twips clientHeight;
  Font font;  // the controls' font, unless one names its own
  // Back to front: later controls are drawn over earlier ones.
  std::span<const ControlDescription> controls;
  // For narrow screens, where a toolkit can tell (a browser); null: none.
  const Arrangement* narrow = nullptr;
};

constexpr const Font& fontOf(const WindowDescription& window,
                             const ControlDescription& control) {
  return control.font ? *control.font : window.font;
}

}  // namespace jadwal::platform
