#include "platform/resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace jadwal::platform {
namespace {

using Pixels = std::vector<std::uint32_t>;

Pixels resampled(const Pixels& source, PixelSize from, PixelSize to) {
  Pixels target(static_cast<std::size_t>(to.width) * to.height, 0xDEADBEEF);
  resample(source, from, target, to);
  return target;
}

int channel(std::uint32_t pixel, int index) {
  return static_cast<int>((pixel >> (8 * index)) & 0xFF);
}

struct Sizes {
  PixelSize from;
  PixelSize to;
};

// The picture's own size at 96 dpi and what other densities make of it,
// plus odd shapes at the edges of the filter.
constexpr Sizes sizes[] = {
    {{500, 375}, {750, 563}}, {{500, 375}, {625, 469}},
    {{500, 375}, {250, 188}}, {{500, 375}, {1000, 750}},
    {{3, 2}, {7, 5}},         {{7, 5}, {3, 2}},
    {{1, 1}, {4, 3}},         {{5, 1}, {1, 1}},
};

TEST(Resample, KeepsAnEvenColourEvenInEveryChannel) {
  // Weights that don't sum to one, or edges that fall off the picture,
  // would darken or brighten it.
  for (const Sizes& s : sizes) {
    SCOPED_TRACE(testing::Message()
                 << s.from.width << "x" << s.from.height << " to " << s.to.width
                 << "x" << s.to.height);
    const Pixels source(static_cast<std::size_t>(s.from.width) * s.from.height,
                        0xFF2080C0);
    for (std::uint32_t pixel : resampled(source, s.from, s.to))
      ASSERT_EQ(pixel, 0xFF2080C0u);
  }
}

TEST(Resample, AtTheSameSizeChangesNothing) {
  const PixelSize size{4, 3};
  Pixels source;
  for (std::uint32_t i = 0; i < 12; ++i)
    source.push_back(0xFF000000 | (i * 0x151515));
  EXPECT_EQ(resampled(source, size, size), source);
}

TEST(Resample, EnlargesAnEdgeSmoothlyWithoutOvershoot) {
  // Black on the left half, white on the right: the enlarged row must rise
  // step by step from black to white, never beyond either.
  const PixelSize from{8, 1};
  Pixels source(8, 0xFF000000);
  for (int x = 4; x < 8; ++x) source[static_cast<std::size_t>(x)] = 0xFFFFFFFF;
  const Pixels row = resampled(source, from, {12, 1});
  EXPECT_EQ(row.front(), 0xFF000000u);
  EXPECT_EQ(row.back(), 0xFFFFFFFFu);
  int between = 0;
  for (std::size_t x = 1; x < row.size(); ++x) {
    EXPECT_GE(channel(row[x], 0), channel(row[x - 1], 0)) << x;
    const int value = channel(row[x], 1);
    if (value > 0 && value < 255) ++between;
  }
  EXPECT_GT(between, 0) << "a smooth filter blends at the edge";
}

TEST(Resample, ShrinksFineDetailToItsAverage) {
  // Alternating black and white columns halved: a filter that only looked at
  // the nearest pixels would give stripes, not grey.
  const PixelSize from{16, 2};
  Pixels source;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x)
      source.push_back(x % 2 ? 0xFFFFFFFF : 0xFF000000);
  const Pixels halved = resampled(source, from, {8, 1});
  for (std::size_t x = 1; x + 1 < halved.size(); ++x)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(channel(halved[x], c), 128, 2) << x;
}

TEST(Resample, KeepsPremultipliedPixelsValid) {
  // A colour channel above its alpha is no longer a premultiplied pixel.
  const PixelSize from{4, 4};
  Pixels source;
  for (int i = 0; i < 16; ++i)
    source.push_back(i % 3 ? 0x80808080 : 0x00000000);
  for (const PixelSize to : {PixelSize{6, 6}, PixelSize{3, 3}}) {
    for (std::uint32_t pixel : resampled(source, from, to))
      for (int c = 0; c < 3; ++c)
        EXPECT_LE(channel(pixel, c), channel(pixel, 3));
  }
}

}  // namespace
}  // namespace jadwal::platform
