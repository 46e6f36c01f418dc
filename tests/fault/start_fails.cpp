// jadwal on a runtime whose start fails at the step that JADWAL_FAILING (a
// compile definition) names: "class" (registering the window class),
// "window" (creating the window), "control" (creating a child control) or
// "messages" (reading the message queue), or "question" (showing the exit
// question, asked by a press of KELUAR once the window runs, while the
// window is still there). The runtime must report it and end with its
// failure exit code; this program answers the report as a user
// would, first printing "box TITLE|TEXT" on stdout.
#include "tests/fault/start_faults.h"

#undef RegisterClassExW
#undef CreateWindowExW
#undef GetMessageW
#undef MessageBoxW

#include <cstdio>
#include <cwchar>
#include <string>

#include "window/project.h"

namespace {

bool failing(const wchar_t* step) {
  return std::wcscmp(JADWAL_FAILING, step) == 0;
}

std::string narrow(const wchar_t* text) {
  // The report is plain ASCII.
  std::string ascii;
  for (; *text; ++text) ascii.push_back(static_cast<char>(*text));
  return ascii;
}

// Sees each message once its window procedure has handled it: a message
// box's texts are all in place once it has handled WM_INITDIALOG.
LRESULT CALLBACK answerMessageBox(int code, WPARAM wParam, LPARAM lParam) {
  const auto& handled = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  wchar_t className[16] = L"";
  if (code == HC_ACTION && handled.message == WM_INITDIALOG &&
      GetClassNameW(handled.hwnd, className, 16) &&
      std::wcscmp(className, L"#32770") == 0) {
    wchar_t title[64] = L"";
    wchar_t text[256] = L"";
    GetWindowTextW(handled.hwnd, title, 64);
    GetDlgItemTextW(handled.hwnd, 0xFFFF, text, 256);
    std::printf("box %s|%s\n", narrow(title).c_str(), narrow(text).c_str());
    std::fflush(stdout);
    PostMessageW(handled.hwnd, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

namespace jadwal::fault {

ATOM registerClassExW(const WNDCLASSEXW* windowClass) {
  if (!failing(L"class")) return RegisterClassExW(windowClass);
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return 0;
}

HWND createWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName,
                     DWORD style, int left, int top, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter) {
  if (!failing(parent ? L"control" : L"window"))
    return CreateWindowExW(exStyle, className, windowName, style, left, top,
                           width, height, parent, menu, instance, parameter);
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

BOOL CALLBACK pressKeluar(HWND window, LPARAM) {
  if (const HWND keluar = FindWindowExW(window, nullptr, L"BUTTON", L"&KELUAR"))
    PostMessageW(keluar, BM_CLICK, 0, 0);
  return TRUE;
}

BOOL getMessageW(MSG* message, HWND window, UINT first, UINT last) {
  static bool pressed = false;
  if (failing(L"question") && !pressed) {
    pressed = true;
    EnumThreadWindows(GetCurrentThreadId(), pressKeluar, 0);
  }
  if (!failing(L"messages")) return GetMessageW(message, window, first, last);
  SetLastError(ERROR_INVALID_PARAMETER);
  return -1;
}

int messageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  // The question has its icon; the error report has its own.
  if (!failing(L"question") || (type & MB_ICONMASK) != MB_ICONQUESTION)
    return MessageBoxW(owner, text, caption, type);
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return 0;
}

}  // namespace jadwal::fault

int main() {
  // Kept for the process's life: start() never returns.
  SetWindowsHookExW(WH_CALLWNDPROCRET, answerMessageBox, nullptr,
                    GetCurrentThreadId());
  jadwal::platform::start(jadwal::window::project);
}
