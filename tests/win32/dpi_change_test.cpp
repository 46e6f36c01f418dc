// The window moved to a monitor of another density. Wine never sends
// WM_DPICHANGED, so this program does, from a timer that runs inside the
// runtime's own message loop once the window is up, and checks what a user
// would see: the client size, each control's place and font, the picture's
// edge, and that nothing was left behind by the fonts and bitmaps replaced.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/layout.h"
#include "platform/win32/picture.h"
#include "platform/win32/scoped.h"
#include "tests/soak/win32/resource_count.h"
#include "tests/win32/expect.h"
#include "window/form1.h"
#include "window/project.h"

namespace {

using namespace jadwal;
using platform::ControlKind;

using test::expect;

std::wstring wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

BOOL CALLBACK findForm(HWND window, LPARAM found) {
  std::wstring caption(128, L'\0');
  caption.resize(static_cast<std::size_t>(GetWindowTextW(
      window, caption.data(), static_cast<int>(caption.size()))));
  if (caption != wide(window::Form1.caption)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

struct Child {
  std::wstring text;
  RECT rect;  // in the form's client coordinates
  LONG fontHeight;
  int madeHeight;  // the character height that the font really gives
  SIZE textSize;   // of the caption as shown, in that font
};

std::wstring shown(const std::wstring& caption) {
  std::wstring text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    text.push_back(caption[i]);
  }
  return text;
}

BOOL CALLBACK collectChild(HWND window, LPARAM children) {
  Child child{};
  wchar_t text[64];
  GetWindowTextW(window, text, 64);
  child.text = text;
  GetWindowRect(window, &child.rect);
  MapWindowPoints(nullptr, GetParent(window),
                  reinterpret_cast<POINT*>(&child.rect), 2);
  LOGFONTW font{};
  if (const auto handle =
          reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0))) {
    GetObjectW(handle, sizeof font, &font);
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, handle);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    child.madeHeight = metrics.tmHeight - metrics.tmInternalLeading;
    const std::wstring caption = shown(child.text);
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()),
                          &child.textSize);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
  }
  child.fontHeight = font.lfHeight;
  reinterpret_cast<std::vector<Child>*>(children)->push_back(child);
  return TRUE;
}

std::string at(int dpi) { return " at " + std::to_string(dpi) + " dpi"; }

void expectLayout(HWND form, int dpi) {
  RECT client;
  GetClientRect(form, &client);
  expect(
      client.right == platform::toPixels(window::Form1.clientWidth, dpi) &&
          client.bottom == platform::toPixels(window::Form1.clientHeight, dpi),
      "client area " + std::to_string(client.right) + "x" +
          std::to_string(client.bottom) + at(dpi));

  std::vector<Child> children;
  EnumChildWindows(form, collectChild, reinterpret_cast<LPARAM>(&children));
  for (const auto& control : window::form1Controls) {
    if (control.kind != ControlKind::commandButton &&
        control.kind != ControlKind::textBox)
      continue;
    const platform::PixelRect want = platform::toPixels(control.rect, dpi);
    int found = 0;
    for (const Child& child : children) {
      const RECT& r = child.rect;
      if (child.text != wide(control.caption) || r.left != want.left ||
          r.top != want.top || r.right - r.left != want.width ||
          r.bottom - r.top != want.height)
        continue;
      ++found;
      const int height = platform::fontPixelHeight(
          platform::fontOf(window::Form1, control), dpi);
      expect(child.fontHeight == -height,
             std::string(control.name) + "'s font height " +
                 std::to_string(child.fontHeight) + at(dpi));
      // A bitmap face gives the nearest of its sizes instead; a scalable
      // one may round its ascent and descent apart.
      expect(std::abs(child.madeHeight - height) <= 1,
             std::string(control.name) + "'s font really " +
                 std::to_string(child.madeHeight) + " px high, not " +
                 std::to_string(height) + at(dpi));
      // Within the frame, with a pixel to spare on either side.
      if (control.kind == ControlKind::commandButton)
        expect(child.textSize.cx <= want.width - 4 &&
                   child.textSize.cy <= want.height - 4,
               std::string(control.name) + "'s caption " +
                   std::to_string(child.textSize.cx) + "x" +
                   std::to_string(child.textSize.cy) + " px, in a " +
                   std::to_string(want.width) + "x" +
                   std::to_string(want.height) + " button" + at(dpi));
    }
    expect(found == 1, std::string(control.name) + " in its place" + at(dpi));
  }
}

// Just inside the picture's bottom left and top right corners, where no
// control lies, and just beyond them; seen with the window made larger than
// the picture.
struct Corners {
  COLORREF inside[2];
  COLORREF beyond[2];
};

Corners pictureCorners(HWND form, int dpi) {
  const platform::PixelRect picture =
      platform::toPixels(window::form1Controls[0].rect, dpi);
  const int right = picture.left + picture.width;
  const int bottom = picture.top + picture.height;
  RECT frame{0, 0, right + 40, bottom + 40};
  AdjustWindowRectEx(
      &frame, static_cast<DWORD>(GetWindowLongW(form, GWL_STYLE)), FALSE, 0);
  SetWindowPos(form, nullptr, 0, 0, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
  RedrawWindow(form, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const HDC dc = GetDC(form);
  const Corners corners{
      {GetPixel(dc, 2, bottom - 1), GetPixel(dc, right - 1, 2)},
      {GetPixel(dc, 2, bottom), GetPixel(dc, right, 2)}};
  ReleaseDC(form, dc);
  return corners;
}

bool similar(COLORREF a, COLORREF b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                 static_cast<int>((b >> shift) & 0xFF)) > 24)
      return false;
  return true;
}

// The picture, scaled, still shows the same colours at its corners, and the
// blue begins where it ends.
void expectPicture(HWND form, int dpi, const Corners& described) {
  const Corners seen = pictureCorners(form, dpi);
  for (int i = 0; i < 2; ++i) {
    expect(similar(seen.inside[i], described.inside[i]),
           "picture corner " + std::to_string(i) + at(dpi));
    expect(seen.beyond[i] == window::detail::blue,
           "blue beyond picture corner " + std::to_string(i) + at(dpi));
  }
}

// The client area drawn by the window's own painting messages (its
// background, then what lies on it), into a bitmap whose top left corner is
// `from`, as a themed button asks for what lies behind it.
class Painted {
 public:
  Painted(HWND form, RECT from)
      : width_(from.right - from.left),
        bitmap_(platform::win32::createPixelBitmap(
            {width_, from.bottom - from.top}, pixels_)),
        dc_(CreateCompatibleDC(nullptr)),
        selected_(dc_.get(), bitmap_.get()) {
    SetViewportOrgEx(dc_.get(), -from.left, -from.top, nullptr);
    const auto dc = reinterpret_cast<WPARAM>(dc_.get());
    SendMessageW(form, WM_ERASEBKGND, dc, 0);
    SendMessageW(form, WM_PRINTCLIENT, dc, PRF_CLIENT);
    GdiFlush();
  }
  // x and y from the bitmap's top left corner.
  std::uint32_t at(int x, int y) const {
    return pixels_[y * width_ + x] & 0xFFFFFF;
  }

 private:
  int width_;
  std::uint32_t* pixels_ = nullptr;
  platform::win32::ScopedBitmap bitmap_;
  platform::win32::ScopedMemoryDc dc_;
  platform::win32::ScopedSelect selected_;
};

// Painted alone, a part of the window shows what the same part of the whole
// shows: the labels it cuts through included, wherever the cut.
void expectPartsPainted(HWND form, int dpi) {
  RECT client;
  GetClientRect(form, &client);
  const Painted whole(form, client);
  const auto box = [dpi](std::string_view name) {
    const platform::PixelRect at = platform::toPixels(
        platform::findControl(window::Form1, name)->rect, dpi);
    return RECT{at.left, at.top, at.left + at.width, at.top + at.height};
  };
  const RECT heading = box("LBLJADWAL");
  const RECT prompt = box("Label1");
  const RECT senin = box("cmdsenin");
  const int middle = (heading.left + heading.right) / 2;
  const struct {
    const char* what;
    RECT part;
  } parts[] = {
      {"the heading's right half",
       {middle, heading.top, heading.right, heading.bottom}},
      {"the heading's bottom rows",
       {heading.left, heading.bottom - 3, heading.right, heading.bottom}},
      {"a strip across both labels",
       {prompt.left + 4, heading.top, prompt.left + 12, prompt.bottom}},
      {"the prompt and the button beside it",
       {prompt.left, prompt.top, senin.right, senin.bottom}},
      {"a corner of a button",
       {senin.left, senin.top, senin.left + 4, senin.top + 4}},
  };
  for (const auto& [what, part] : parts) {
    const Painted alone(form, part);
    int differing = 0;
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x)
        if (alone.at(x - part.left, y - part.top) != whole.at(x, y))
          ++differing;
    expect(differing == 0, std::string(what) +
                               " painted alone: " + std::to_string(differing) +
                               " pixels unlike the whole" + at(dpi));
  }
}

// What Windows does when the window reaches a monitor of another density:
// the message, with a suggested window rectangle for the same client area.
void moveToDpi(HWND form, int dpi) {
  RECT window;
  GetWindowRect(form, &window);
  RECT client;
  GetClientRect(form, &client);
  const int frameWidth = (window.right - window.left) - client.right;
  const int frameHeight = (window.bottom - window.top) - client.bottom;
  RECT suggested{window.left, window.top,
                 window.left + frameWidth +
                     platform::toPixels(window::Form1.clientWidth, dpi),
                 window.top + frameHeight +
                     platform::toPixels(window::Form1.clientHeight, dpi)};
  SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
}

void CALLBACK check(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND form = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findForm,
                    reinterpret_cast<LPARAM>(&form));
  if (!form) {
    std::fprintf(stderr, "FAILED: no window\n");
    ExitProcess(2);
  }
  const HDC screen = GetDC(nullptr);
  const int start = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  expectLayout(form, start);
  const Corners described = pictureCorners(form, start);

  long gdiObjects[2] = {};
  for (long& count : gdiObjects) {
    for (const int dpi :
         {start * 2, start * 3 / 2, start * 5 / 4, start * 3 / 4, start}) {
      moveToDpi(form, dpi);
      expectLayout(form, dpi);
      expectPicture(form, dpi, described);
      expectPartsPainted(form, dpi);
    }
    count = soak::countGdiObjects();
  }
  expect(gdiObjects[0] == gdiObjects[1],
         "GDI objects " + std::to_string(gdiObjects[0]) + " after one round, " +
             std::to_string(gdiObjects[1]) + " after two");
  ExitProcess(static_cast<UINT>(expect.verdict()));
}

}  // namespace

int main() {
  SetTimer(nullptr, 0, 0, check);
  platform::start(window::project);
}
