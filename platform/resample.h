// Resizes a picture smoothly, for toolkits whose own bitmap stretching is
// blocky or blurred: a tent filter that widens when shrinking, so that every
// source pixel counts.
#pragma once

#include <cstdint>
#include <span>

namespace jadwal::platform {

struct PixelSize {
  int width;
  int height;
};

// Pixels are four 8-bit channels in one 32-bit word, rows top to bottom with
// no padding. Each channel is filtered on its own, so premultiplied alpha
// stays premultiplied. `target` must hold target.width * target.height.
void resample(std::span<const std::uint32_t> source, PixelSize sourceSize,
              std::span<std::uint32_t> target, PixelSize targetSize);

}  // namespace jadwal::platform
