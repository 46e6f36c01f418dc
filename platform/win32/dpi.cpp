/*
 * Looks up the newer DPI functions in user32 once, at construction; where a pointer is null, the
 * screen's DPI or the frame calculation without a DPI takes its place.
 */
#include "platform/win32/dpi.h"

#include "platform/layout.h"
#include "platform/win32/procedure.h"
#include "platform/win32/scoped.h"

namespace jadwal::platform::win32 {

namespace {

// GetDpiForWindow and AdjustWindowRectExForDpi came with Windows 10 1607.
template <typename Function>
Function user32Function(const char* name) {
  return procedure<Function>(GetModuleHandleW(L"user32.dll"), name);
}

}  // namespace

DpiFunctions::DpiFunctions()
    : forWindow_(user32Function<ForWindow>("GetDpiForWindow")),
      adjust_(user32Function<Adjust>("AdjustWindowRectExForDpi")) {}

int DpiFunctions::ofSystem() {
  const ScopedGetDc screen(nullptr);
  return screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSX) : referenceDpi;
}

int DpiFunctions::of(HWND window) const {
  // Zero covers both a missing function and a window that the function rejects; either way the
  // system's DPI is used.
  const UINT dpi = forWindow_ ? forWindow_(window) : 0;
  return dpi ? static_cast<int>(dpi) : ofSystem();
}

SIZE DpiFunctions::windowSize(PixelSize client, int dpi, DWORD style,
                              DWORD exStyle) const {
  RECT rect{0, 0, client.width, client.height};
  if (adjust_)
    adjust_(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi));
  else
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  // The frame pushes left and top below zero, hence the differences: a 400 by 300 client grown to
  // {-8, -31, 408, 308} gives 416 by 339.
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace jadwal::platform::win32
