// Prints what a window with the given title shows, the way an accessibility
// tool reads it: one line per child control, "<class>\t<text>", in UTF-8.
// Wine's message boxes cannot copy their text with Ctrl+C, so the tests read
// them with this from inside the same Wine session.
#include <windows.h>

#include <string>

namespace {

std::string utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                       static_cast<int>(text.size()), nullptr,
                                       0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      out.data(), size, nullptr, nullptr);
  return out;
}

// WM_GETTEXT, because GetWindowTextW does not read another process's
// controls.
std::wstring textOf(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(window, WM_GETTEXT, text.size(),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::wstring classOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

BOOL CALLBACK printChild(HWND child, LPARAM output) {
  const std::string line =
      utf8(classOf(child)) + "\t" + utf8(textOf(child)) + "\n";
  DWORD written = 0;
  WriteFile(reinterpret_cast<HANDLE>(output), line.data(),
            static_cast<DWORD>(line.size()), &written, nullptr);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const HWND window = FindWindowW(nullptr, argv[1]);
  if (!window) return 1;
  EnumChildWindows(window, printChild,
                   reinterpret_cast<LPARAM>(GetStdHandle(STD_OUTPUT_HANDLE)));
  return 0;
}
