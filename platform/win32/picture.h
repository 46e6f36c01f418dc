// The window's background picture: decoded once from the program file, kept
// at its natural size, and redrawn smoothly for other pixel densities.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/layout.h"
#include "platform/resample.h"
#include "platform/win32/scoped.h"

namespace jadwal::platform::win32 {

class ScaledPicture {
 public:
  // Decodes the image in the RCDATA resource `id`; without it (no decoder on
  // this system) the picture is empty and draws nothing.
  ScaledPicture(HINSTANCE instance, int id);

  bool empty() const { return !natural_; }

  // Makes the picture that draw() shows `size` pixels large.
  void resize(PixelSize size);
  void draw(HDC dc, int left, int top) const;

 private:
  ScopedBitmap natural_;
  const std::uint32_t* naturalPixels_ = nullptr;
  PixelSize naturalSize_{0, 0};
  ScopedBitmap resized_;  // empty at the natural size
  PixelSize size_{0, 0};
};

}  // namespace jadwal::platform::win32
