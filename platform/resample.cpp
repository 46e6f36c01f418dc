#include "platform/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace jadwal::platform {

namespace {

// The source pixels [first, first + weights.size()) that make one target
// pixel, with weights that sum to 1.
struct Taps {
  int first;
  std::vector<float> weights;
};

std::vector<Taps> tapsFor(int sourceLength, int targetLength) {
  const double scale = static_cast<double>(targetLength) / sourceLength;
  // In source pixels: one when enlarging, the span of a target pixel when
  // shrinking.
  const double radius = scale < 1.0 ? 1.0 / scale : 1.0;
  std::vector<Taps> all(static_cast<std::size_t>(targetLength));
  for (int i = 0; i < targetLength; ++i) {
    const double centre = (i + 0.5) / scale - 0.5;
    const int lowest = static_cast<int>(std::ceil(centre - radius));
    const int highest = static_cast<int>(std::floor(centre + radius));
    Taps& taps = all[static_cast<std::size_t>(i)];
    taps.first = std::clamp(lowest, 0, sourceLength - 1);
    const int last = std::clamp(highest, 0, sourceLength - 1);
    taps.weights.assign(static_cast<std::size_t>(last - taps.first + 1), 0.0f);
    double total = 0.0;
    for (int j = lowest; j <= highest; ++j) {
      const double weight = 1.0 - std::abs(j - centre) / radius;
      if (weight <= 0.0) continue;
      // Beyond the edges the edge pixel repeats.
      const int at = std::clamp(j, 0, sourceLength - 1);
      taps.weights[static_cast<std::size_t>(at - taps.first)] +=
          static_cast<float>(weight);
      total += weight;
    }
    for (float& weight : taps.weights)
      weight = static_cast<float>(weight / total);
  }
  return all;
}

constexpr int channels = 4;

float channelOf(std::uint32_t pixel, int channel) {
  return static_cast<float>((pixel >> (8 * channel)) & 0xFF);
}

}  // namespace

void resample(std::span<const std::uint32_t> source, PixelSize sourceSize,
              std::span<std::uint32_t> target, PixelSize targetSize) {
  const auto columns = tapsFor(sourceSize.width, targetSize.width);
  const auto rows = tapsFor(sourceSize.height, targetSize.height);

  // Across first, into target width × source height, then down.
  const auto across = static_cast<std::size_t>(targetSize.width);
  std::vector<float> between(across * sourceSize.height * channels);
  for (int y = 0; y < sourceSize.height; ++y) {
    const std::uint32_t* row =
        source.data() + static_cast<std::size_t>(y) * sourceSize.width;
    float* out =
        between.data() + static_cast<std::size_t>(y) * across * channels;
    for (const Taps& taps : columns) {
      for (int c = 0; c < channels; ++c) {
        float sum = 0.0f;
        for (std::size_t k = 0; k < taps.weights.size(); ++k)
          sum += taps.weights[k] * channelOf(row[taps.first + k], c);
        *out++ = sum;
      }
    }
  }

  std::uint32_t* out = target.data();
  for (const Taps& taps : rows) {
    for (std::size_t x = 0; x < across; ++x) {
      std::uint32_t pixel = 0;
      for (int c = 0; c < channels; ++c) {
        float sum = 0.0f;
        for (std::size_t k = 0; k < taps.weights.size(); ++k)
          sum += taps.weights[k] *
                 between[((taps.first + k) * across + x) * channels + c];
        const auto value =
            static_cast<std::uint32_t>(std::clamp(std::lround(sum), 0L, 255L));
        pixel |= value << (8 * c);
      }
      *out++ = pixel;
    }
  }
}

}  // namespace jadwal::platform
