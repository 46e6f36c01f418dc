#include "platform/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace jadwal::platform {

namespace {

// Fixed point keeps this fast on 32-bit x86 without SSE: weights in units of
// 2^-14 that sum to exactly one, so an even colour stays exactly even.
constexpr int weightBits = 14;
constexpr int one = 1 << weightBits;
// Fraction bits kept between the two passes: 255 << 7, times a weight,
// still fits in 32 bits.
constexpr int betweenBits = 7;

// The source pixels [first, first + weights.size()) that make one target
// pixel.
struct Taps {
  int first;
  std::vector<int> weights;
};

std::vector<Taps> tapsFor(int sourceLength, int targetLength) {
  const double scale = static_cast<double>(targetLength) / sourceLength;
  // In source pixels: one when enlarging, the span of a target pixel when
  // shrinking.
  const double radius = scale < 1.0 ? 1.0 / scale : 1.0;
  std::vector<Taps> all(static_cast<std::size_t>(targetLength));
  std::vector<double> exact;
  for (int i = 0; i < targetLength; ++i) {
    const double centre = (i + 0.5) / scale - 0.5;
    const int lowest = static_cast<int>(std::ceil(centre - radius));
    const int highest = static_cast<int>(std::floor(centre + radius));
    Taps& taps = all[static_cast<std::size_t>(i)];
    taps.first = std::clamp(lowest, 0, sourceLength - 1);
    const int last = std::clamp(highest, 0, sourceLength - 1);
    exact.assign(static_cast<std::size_t>(last - taps.first + 1), 0.0);
    double total = 0.0;
    for (int j = lowest; j <= highest; ++j) {
      const double weight = 1.0 - std::abs(j - centre) / radius;
      if (weight <= 0.0) continue;
      // Beyond the edges the edge pixel repeats.
      exact[static_cast<std::size_t>(std::clamp(j, 0, sourceLength - 1) -
                                     taps.first)] += weight;
      total += weight;
    }
    int sum = 0;
    for (double weight : exact) {
      taps.weights.push_back(static_cast<int>(weight / total * one + 0.5));
      sum += taps.weights.back();
    }
    // Rounding must not make the weights add up to more or less than one.
    *std::max_element(taps.weights.begin(), taps.weights.end()) += one - sum;
  }
  return all;
}

constexpr int channels = 4;

}  // namespace

void resample(std::span<const std::uint32_t> source, PixelSize sourceSize,
              std::span<std::uint32_t> target, PixelSize targetSize) {
  const auto columns = tapsFor(sourceSize.width, targetSize.width);
  const auto rows = tapsFor(sourceSize.height, targetSize.height);

  // Across first, into target width × source height, then down.
  const auto across = static_cast<std::size_t>(targetSize.width);
  std::vector<std::int32_t> between(across * sourceSize.height * channels);
  std::int32_t* out = between.data();
  for (int y = 0; y < sourceSize.height; ++y) {
    const std::uint32_t* row =
        source.data() + static_cast<std::size_t>(y) * sourceSize.width;
    for (const Taps& taps : columns) {
      std::int32_t sums[channels] = {};
      const std::uint32_t* pixel = row + taps.first;
      for (int weight : taps.weights) {
        for (int c = 0; c < channels; ++c)
          sums[c] +=
              weight * static_cast<std::int32_t>((*pixel >> (8 * c)) & 0xFF);
        ++pixel;
      }
      for (int c = 0; c < channels; ++c)
        *out++ = (sums[c] + (1 << (weightBits - betweenBits - 1))) >>
                 (weightBits - betweenBits);
    }
  }

  std::uint32_t* pixels = target.data();
  const std::size_t rowLength = across * channels;
  for (const Taps& taps : rows) {
    const std::int32_t* top =
        between.data() + static_cast<std::size_t>(taps.first) * rowLength;
    for (std::size_t x = 0; x < rowLength; x += channels) {
      std::uint32_t pixel = 0;
      for (int c = 0; c < channels; ++c) {
        std::int32_t sum = 0;
        const std::int32_t* value = top + x + c;
        for (int weight : taps.weights) {
          sum += weight * *value;
          value += rowLength;
        }
        const int rounded = (sum + (1 << (weightBits + betweenBits - 1))) >>
                            (weightBits + betweenBits);
        pixel |= static_cast<std::uint32_t>(std::clamp(rounded, 0, 255))
                 << (8 * c);
      }
      *pixels++ = pixel;
    }
  }
}

}  // namespace jadwal::platform
