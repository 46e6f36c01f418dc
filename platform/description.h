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

struct ControlDescription {
  std::string_view name;
  ControlKind kind;
  TwipRect rect;
  std::u16string_view caption;  // '&' marks the access letter
  Font font;
  std::optional<Colour> textColour;  // nullopt: the toolkit's default
  Alignment alignment;
  int tabIndex;  // noTabIndex for controls that never take the focus
  Picture picture;
};

struct WindowDescription {
  std::string_view name;
  std::u16string_view caption;
  Colour background;
  Twips clientWidth;
  Twips clientHeight;
  // Back to front: later controls are drawn over earlier ones.
  std::span<const ControlDescription> controls;
};

}  // namespace jadwal::platform
