// jadwal_peek.exe: reads jadwal's state from outside the program, under the
// same wineserver, without sending it any input. For every line on stdin it
// prints one JSON line:
//   {"window": true, "result": "...", "focus": [x, y, w, h] or null,
//    "focus_class": "button", "question": false, "boxes": ["title", ...]}
// focus is the focused control's place in the main window's client area;
// boxes are the titles of the program's other visible top-level windows.
// A line "clipboard" is answered with {"clipboard": "..."}: the text the
// Windows clipboard holds, which Wine takes over from X a little later.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/soak/random/json_text.h"

namespace {

constexpr wchar_t caption[] =
    L"Trinsevo Semester 3 kelas 12.3A.31  by Belgorin";
constexpr wchar_t questionTitle[] = L"informasi";
constexpr UINT answerWithin = 2000;  // ms; a hung program is an answer too

std::string json(const std::wstring& text) {
  return jadwal::test::jsonText(std::wstring_view(text));
}

std::wstring textOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG,
                           answerWithin, &length))
    return L"";
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(),
                      reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                      answerWithin, &copied);
  text.resize(copied);
  return text;
}

std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  std::wstring text = name;
  for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

BOOL CALLBACK collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::string state() {
  HWND main = FindWindowW(nullptr, caption);
  if (!main) return "{\"window\": false}";
  const DWORD thread = GetWindowThreadProcessId(main, nullptr);

  std::string result = "\"\"";
  std::vector<HWND> children;
  EnumChildWindows(main, collect, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children)
    if (classOf(child) == L"edit") result = json(textOf(child));

  std::string focus = "null";
  std::string focusClass = "\"\"";
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus &&
      GetParent(info.hwndFocus) == main) {
    RECT rect;
    GetWindowRect(info.hwndFocus, &rect);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
    char place[64];
    std::snprintf(place, sizeof place, "[%ld, %ld, %ld, %ld]", rect.left,
                  rect.top, rect.right - rect.left, rect.bottom - rect.top);
    focus = place;
    focusClass = json(classOf(info.hwndFocus));
  }

  bool question = false;
  std::string boxes;
  std::vector<HWND> windows;
  EnumThreadWindows(thread, collect, reinterpret_cast<LPARAM>(&windows));
  for (HWND window : windows) {
    if (window == main || !IsWindowVisible(window)) continue;
    wchar_t title[128] = {};
    GetWindowTextW(window, title, 128);
    if (classOf(window) == L"#32770" && std::wstring(title) == questionTitle)
      question = true;
    if (!boxes.empty()) boxes += ", ";
    boxes += json(title);
  }
  return "{\"window\": true, \"result\": " + result + ", \"focus\": " + focus +
         ", \"focus_class\": " + focusClass +
         ", \"question\": " + (question ? "true" : "false") + ", \"boxes\": [" +
         boxes + "]}";
}

std::string clipboard() {
  std::wstring text;
  if (OpenClipboard(nullptr)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
        text = locked;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  return "{\"clipboard\": " + json(text) + "}";
}

}  // namespace

int main() {
  char line[64];
  while (std::fgets(line, sizeof line, stdin)) {
    const bool wantsClipboard = std::string(line).rfind("clipboard", 0) == 0;
    std::printf("%s\n", wantsClipboard ? clipboard().c_str() : state().c_str());
    std::fflush(stdout);
  }
  return 0;
}
