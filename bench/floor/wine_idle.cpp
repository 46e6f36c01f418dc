// Keeps the Wine services (wineserver and the desktop process, explorer.exe)
// running between benchmark rounds, as a long-lived program would: without
// it every round would pay for their start-up. The desktop process stays
// only while some process has a window on it, so this one keeps a hidden
// one.
#include <windows.h>

int main() {
  HWND window =
      CreateWindowExW(0, L"STATIC", L"jadwal bench idle", WS_POPUP, 0, 0, 1, 1,
                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  DestroyWindow(window);
  return 0;
}
