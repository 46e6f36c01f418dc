// The window's background picture: decoded once from the program file, kept
// at its natural size, and redrawn smoothly for other pixel densities.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/layout.h"
#include "platform/resample.h"
#include "platform/win32/scoped.h"

namespace jadwal::platform::win32 {

// A top-down 32-bit DIB section; `pixels` points at its memory. Null if it
// could not be made.
ScopedBitmap createPixelBitmap(PixelSize size, std::uint32_t*& pixels);

class ScaledPicture {
 public:
  // Empty: draws nothing.
  ScaledPicture() = default;
  // Decodes the image in the RCDATA resource `id` on this thread, which must
  // have COM; without it (no decoder on this system) the picture is empty.
  ScaledPicture(HINSTANCE instance, int id);
  ScaledPicture(ScaledPicture&&) noexcept = default;
  ScaledPicture& operator=(ScaledPicture&&) noexcept = default;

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

// Decodes a picture on a thread of its own, in that thread's own COM
// apartment, while the caller goes on building its window.
class PictureDecoding {
 public:
  PictureDecoding(HINSTANCE instance, int id);

  // Waits for the decoding and hands the picture over; it is empty if
  // decoding failed, and afterwards.
  ScaledPicture take();

 private:
  static DWORD WINAPI decode(void* self);

  HINSTANCE instance_;
  int id_;
  ScaledPicture picture_;
  ScopedThread thread_;  // last: started once the rest is set
};

}  // namespace jadwal::platform::win32
