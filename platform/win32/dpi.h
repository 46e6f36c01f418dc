// The DPI functions that came with Windows 10 1607, where the system has
// them, with fallbacks for older systems.
#pragma once

#include <windows.h>

#include "platform/resample.h"

namespace jadwal::platform::win32 {

class DpiFunctions {
 public:
  DpiFunctions();

  static int ofSystem();
  int of(HWND window) const;
  // The outer size of a window of these styles whose client area is
  // `client` pixels.
  SIZE windowSize(PixelSize client, int dpi, DWORD style, DWORD exStyle) const;

 private:
  using ForWindow = UINT(WINAPI*)(HWND);
  using Adjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  ForWindow forWindow_;
  Adjust adjust_;
};

}  // namespace jadwal::platform::win32
