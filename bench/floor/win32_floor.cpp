// The floor for the Windows build: jadwal's window written straight on
// Win32, with no description or runtime layer in between. Same controls,
// captions, geometry, fonts, colours, picture (the RCDATA in jadwal.rc,
// decoded with WIC), icon, texts and exit question. Whatever jadwal.exe costs
// above this program is the price of its own layers.
#include <shlwapi.h>
#include <wincodec.h>
#include <windows.h>

#include <array>
#include <memory>
#include <type_traits>

#include "resources/resource_ids.h"

namespace {

// The release function is a template argument, so the deleter carries no state and each handle
// type is tied to its own function at compile time.
template <typename Handle, auto release>
struct Releaser {
  void operator()(Handle handle) const {
    if (handle) release(handle);
  }
};

// unique_ptr adds the pointer back to its element type, so it is stripped from the handle here;
// get() then returns the plain handle type.
template <typename Handle, auto release>
using Owned =
    std::unique_ptr<std::remove_pointer_t<Handle>, Releaser<Handle, release>>;

using OwnedFont = Owned<HFONT, DeleteObject>;
using OwnedBitmap = Owned<HBITMAP, DeleteObject>;
using OwnedDc = Owned<HDC, DeleteDC>;

template <typename Interface>
struct ComRelease {
  // Gives up the one reference the pointer owns; unique_ptr does not call this for null. Raw
  // interface pointers are wrapped right after the call that fills them, so every early return
  // releases what was obtained so far.
  void operator()(Interface* pointer) const { pointer->Release(); }
};
template <typename Interface>
using Com = std::unique_ptr<Interface, ComRelease<Interface>>;

class ComApartment {
 public:
  ComApartment()
      : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    // Each successful CoInitializeEx, S_FALSE included, needs one CoUninitialize, and a failed one
    // needs none. Copying is deleted because a copy would uninitialize twice.
    if (ok_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool ok_;
};

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr int pictureLeftTwips = -120;

struct Button {
  int id;
  const wchar_t* caption;
  int left, top, width, height;  // twips
  const wchar_t* text;           // nullptr: the exit button
};

// Ids run without gaps in table order, so id minus this is the index into buttons: 106 gives 6,
// the exit button. A new entry must keep that match.
constexpr int firstButtonId = 100;
// Lies outside the range of button ids, so the edit control's notifications are not taken for a
// button.
constexpr int resultBoxId = 200;

// In tab order, which is also the order of creation.
constexpr auto buttons = std::to_array<Button>({
    {100, L"&SENIN", 2160, 1080, 1095, 495,
     L"10:45-13:45 > SISTEM INFORMASI MANAJEMEN > WYL > R-201"},
    {101, L"&SELASA", 2160, 1680, 1095, 495,
     L"07:45-10:00 > TEKNIK PEMROGRAMAN > GEV > R-201"},
    {102, L"&RABU", 2160, 2280, 1095, 495,
     L"10:00-12:15 > SISTEM OPERASI  > LPW > R-201"},
    {103, L"&KAMIS", 4920, 1080, 1095, 495,
     L"12:15-15:15 > PEMROGRAMAN VISUAL I > BZK > R-306"},
    {104, L"&JUM'AT", 4920, 1680, 1095, 495,
     L"Hari JUM'AT gak ada jam kuliah, Silahkan Istirahat di rumah.."},
    {105, L"&SABTU", 4920, 2280, 1095, 495,
     L"Hari SABTU gak ada jam kuliah, Silahkan Istirahat di rumah.."},
    {106, L"&KELUAR", 5280, 4560, 1095, 375, nullptr},
    {107, L"Jam ke 2", 3240, 1200, 855, 375,
     L"13:45-16:00 > STATISTIKA DESKRIPTIF  > FKB > R-201"},
    {108, L"Jam ke 2", 3240, 2400, 855, 375,
     L"13:00-15:15 > INTERAKSI MANUSIA KOMPUTER > MDF > R-201"},
    {109, L"&MINGGU", 4920, 2880, 1095, 375,
     L"TERSERAH Anda mau ke mana,,,namanya juga hari Libur "},
});
// The result box sits between SABTU and KELUAR in the tab cycle.
constexpr std::size_t resultBoxTabSlot = 6;

// Integer division truncates towards zero, so negative values are mirrored, rounded and mirrored
// back. At 96 dpi, -120 twips give (11520 + 720) / 1440 = 8, hence -8.
int pixels(int twips, int dpi) {
  const long long scaled = static_cast<long long>(twips) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440
                                      : -((-scaled + 720) / 1440));
}

// RECT holds edges, not sizes, so code that needs a width subtracts left from right.
RECT pixelRect(int left, int top, int width, int height, int dpi) {
  return {pixels(left, dpi), pixels(top, dpi), pixels(left + width, dpi),
          pixels(top + height, dpi)};
}

// A negative height asks GDI for the character height without internal leading. At 96 dpi, 825
// hundredths of a point give -11 and 975 give -13.
OwnedFont boldFont(int centipoints, int dpi) {
  return OwnedFont(CreateFontW(
      -((centipoints * dpi + 3600) / 7200), 0, 0, 0, FW_BOLD, FALSE, FALSE,
      FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
      DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif"));
}

// The picture as a top-down 32-bit DIB section selected into a memory DC.
// The DC is declared last so that it goes first, letting go of the bitmap.
struct Picture {
  OwnedBitmap bitmap;
  OwnedDc dc;
  int width = 0;
  int height = 0;
};

// Turns the resource into a stream, a decoder, its first frame and a converter, then copies the
// pixels into a DIB. COM must be initialised first. Any handled failure returns a Picture whose dc
// is null, and WM_ERASEBKGND then leaves the picture out.
Picture decodeBackground(HINSTANCE instance) {
  Picture picture;
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(JADWAL_IDR_BACKGROUND),
                              MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) return picture;
  // The resource bytes belong to the loaded module, so nothing here frees them.
  const auto* bytes =
      static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
  const DWORD size = SizeofResource(instance, found);
  Com<IStream> stream(SHCreateMemStream(bytes, size));
  if (!stream) return picture;

  IWICImagingFactory* rawFactory = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr,
                              CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&rawFactory))))
    return picture;
  Com<IWICImagingFactory> factory(rawFactory);
  IWICBitmapDecoder* rawDecoder = nullptr;
  if (FAILED(factory->CreateDecoderFromStream(
          stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, &rawDecoder)))
    return picture;
  Com<IWICBitmapDecoder> decoder(rawDecoder);
  IWICBitmapFrameDecode* rawFrame = nullptr;
  if (FAILED(decoder->GetFrame(0, &rawFrame))) return picture;
  Com<IWICBitmapFrameDecode> frame(rawFrame);
  IWICFormatConverter* rawConverter = nullptr;
  if (FAILED(factory->CreateFormatConverter(&rawConverter))) return picture;
  Com<IWICFormatConverter> converter(rawConverter);
  // This format has the byte order of a 32-bit BI_RGB DIB (blue, green, red, then a fourth byte),
  // so the pixels can be copied straight in.
  if (FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return picture;
  UINT width = 0, height = 0;
  converter->GetSize(&width, &height);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  // A negative height puts the first row at the top, which is the order CopyPixels writes in; a
  // positive one would show the picture upside down.
  info.bmiHeader.biHeight = -static_cast<LONG>(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  OwnedBitmap bitmap(
      CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return picture;
  // The null rectangle means the whole frame. Rows of 4-byte pixels already meet the DIB's 4-byte
  // alignment, so the stride is just width * 4.
  if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                   static_cast<BYTE*>(bits))))
    return picture;
  // The DC is made only after the pixels have arrived, so a non-null dc stands for a decoded
  // picture. The bitmap stays selected for the life of the Picture, and moving its owner does not
  // change the handle.
  picture.dc.reset(CreateCompatibleDC(nullptr));
  SelectObject(picture.dc.get(), bitmap.get());
  picture.bitmap = std::move(bitmap);
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  return picture;
}

// windowProc reaches this object through a raw pointer in GWLP_USERDATA, so it must stay at one
// address and outlive the window. The controls only borrow the body font, which is why the fonts
// are owned here.
struct Window {
  HWND hwnd = nullptr;
  int dpi = 96;
  OwnedFont body;
  OwnedFont heading;
  Picture picture;
  // The buttons and the result box.
  std::array<HWND, buttons.size() + 1> tabCycle{};
  HWND resultBox = nullptr;
  // The control that had the focus when the window was last deactivated; WM_ACTIVATE gives the
  // focus back to it.
  HWND savedFocus = nullptr;
};

// The two captions are drawn text, not child windows, and the transparent mode lets the background
// show between the letters. The DC's first font is kept and selected again at the end, so that
// neither owned font stays selected in it.
void paintLabels(const Window& window, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  RECT headingRect = pixelRect(360, 240, 6015, 495, window.dpi);
  HGDIOBJ previous = SelectObject(dc, window.heading.get());
  SetTextColor(dc, red);
  DrawTextW(dc, L"JADWAL PERKULIAHAN KELAS 12.3A.31 SEMESTER 3", -1,
            &headingRect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  RECT labelRect = pixelRect(240, 960, 1695, 375, window.dpi);
  SelectObject(dc, window.body.get());
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, L"Silahkan Pilih Hari", -1, &labelRect,
            DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, previous);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam,
                            LPARAM lParam) {
  // Null until WM_NCCREATE has stored the pointer. Messages sent before that fall through to
  // DefWindowProcW without touching it.
  auto* window =
      reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      // Keeps the pointer WinMain passed to CreateWindowExW. The case then breaks rather than
      // returns, because DefWindowProcW must still handle the message for creation to go on.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      RECT client;
      GetClientRect(hwnd, &client);
      // The brush is made for each erase and deleted right after the fill, so repaints do not use
      // up GDI handles.
      HBRUSH background = CreateSolidBrush(blue);
      FillRect(dc, &client, background);
      DeleteObject(background);
      if (window->picture.dc)
        BitBlt(dc, pixels(pictureLeftTwips, window->dpi), 0,
               window->picture.width, window->picture.height,
               window->picture.dc.get(), 0, 0, SRCCOPY);
      // Nonzero tells Windows that the background is done; the class has no brush of its own.
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint sends WM_ERASEBKGND when an erase is due, so blue and picture are down before
      // the text. It also validates the region; without that, WM_PAINT would keep coming.
      HDC dc = BeginPaint(hwnd, &paint);
      paintLabels(*window, dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_CTLCOLOREDIT:
      SetTextColor(reinterpret_cast<HDC>(wParam), red);
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
      // The edit control fills its background with the returned brush, while SetBkColor covers the
      // area behind the letters. System colour brushes are not to be deleted.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    // IsDialogMessageW asks for the default button when Enter is pressed. Naming the focused
    // button makes Enter press it: with the focus on KAMIS the answer holds id 103. In the result
    // box the answer is 0, so no button is pressed.
    case DM_GETDEFID: {
      HWND focus = GetFocus();
      if (focus && focus != window->resultBox && GetParent(focus) == hwnd)
        return MAKELONG(GetDlgCtrlID(focus), DC_HASDEFID);
      return 0;
    }
    case WM_ACTIVATE:
      // On deactivation the focused control is remembered, and on activation it gets the focus
      // back. Returning 0 there skips DefWindowProcW, which would set the focus to the window
      // itself.
      if (LOWORD(wParam) == WA_INACTIVE) {
        window->savedFocus = GetFocus();
      } else if (window->savedFocus) {
        SetFocus(window->savedFocus);
        return 0;
      }
      break;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Also drops the IDOK and IDCANCEL that IsDialogMessageW sends for Enter and Escape, as both
      // lie below firstButtonId.
      if (HIWORD(wParam) != BN_CLICKED || id < firstButtonId ||
          id >= firstButtonId + static_cast<int>(buttons.size()))
        break;
      const Button& button =
          buttons[static_cast<std::size_t>(id - firstButtonId)];
      // A null text marks the exit button. ExitProcess ends the program without unwinding WinMain;
      // any answer but OK leaves the window open.
      if (button.text) {
        SetWindowTextW(window->resultBox, button.text);
      } else if (MessageBoxW(hwnd, L"Anda yakin akan keluar ? ", L"informasi",
                             MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        ExitProcess(0);
      }
      return 0;
    }
    case WM_DESTROY:
      // Closing from the title bar comes through here without the exit question, and the posted
      // WM_QUIT ends the message loop.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Tab order differs from stacking order (each "Jam ke 2" button is drawn over
// its day's button but comes late in the cycle), so Tab is handled here.
bool handleTab(const Window& window, const MSG& msg) {
  // False hands the message on to the rest of the loop. Tab with Ctrl or Alt held is left alone;
  // GetKeyState is negative while a key is down.
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  const bool backwards = GetKeyState(VK_SHIFT) < 0;
  HWND focus = GetFocus();
  // The size serves as "not in the cycle", for a focus that is on none of these controls.
  std::size_t here = window.tabCycle.size();
  for (std::size_t i = 0; i < window.tabCycle.size(); ++i)
    if (window.tabCycle[i] == focus) here = i;
  const std::size_t count = window.tabCycle.size();
  // Going back adds count - 1 instead of subtracting 1, which would wrap the unsigned index. With
  // 11 slots, forward from 10 gives 11 % 11 = 0 and back from 0 gives 10. From outside the cycle,
  // Tab enters at the first slot and Shift+Tab at the last.
  std::size_t next = here == count
                         ? (backwards ? count - 1 : 0)
                         : (here + (backwards ? count - 1 : 1)) % count;
  HWND target = window.tabCycle[next];
  SetFocus(target);
  // Selects the whole text, as a dialog does when Tab enters an edit control.
  if (target == window.resultBox) SendMessageW(target, EM_SETSEL, 0, -1);
  return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // Must come before decodeBackground, which creates its WIC objects through COM.
  ComApartment com;
  Window window;
  {
    HDC screen = GetDC(nullptr);
    // The dpi is read before anything else is sized, since the fonts, the frame and the controls
    // are all computed from it.
    window.dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  window.body = boldFont(825, window.dpi);
  window.heading = boldFont(975, window.dpi);
  window.picture = decodeBackground(instance);

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  // LR_SHARED leaves the icons to the system, so they are not destroyed here.
  windowClass.hIcon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(JADWAL_IDI_APP), IMAGE_ICON, 0, 0,
                 LR_DEFAULTSIZE | LR_SHARED));
  windowClass.hIconSm =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(JADWAL_IDI_APP),
                                    IMAGE_ICON, 16, 16, LR_SHARED));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.lpszClassName = L"JadwalFloor";
  RegisterClassExW(&windowClass);

  RECT frame{0, 0, pixels(6555, window.dpi), pixels(4995, window.dpi)};
  // Grows the client rectangle (437 by 333 pixels at 96 dpi) by the borders and caption. Left and
  // top turn negative, so the outer size is the difference of the edges.
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  // windowProc already runs during this call, before window.hwnd is assigned, and gets the state
  // from the last argument.
  window.hwnd = CreateWindowExW(
      0, L"JadwalFloor", L"Trinsevo Semester 3 kelas 12.3A.31  by Belgorin",
      WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
      instance, &window);

  std::array<HWND, buttons.size()> buttonWindows{};
  // Needs window.hwnd and window.body to be set. WS_CLIPSIBLINGS keeps a button from painting over
  // one in front of it, and for a child window the menu argument carries the control id.
  auto create = [&](const wchar_t* windowClassName, const wchar_t* text,
                    DWORD style, DWORD exStyle, RECT rect, int id) {
    HWND child = CreateWindowExW(
        exStyle, windowClassName, text,
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | style, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, window.hwnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(window.body.get()),
                 FALSE);
    return child;
  };
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Button& button = buttons[i];
    if (i == resultBoxTabSlot)
      window.resultBox =
          create(L"EDIT", L"", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                 pixelRect(240, 3360, 5775, 975, window.dpi), resultBoxId);
    buttonWindows[i] = create(L"BUTTON", button.caption, BS_PUSHBUTTON, 0,
                              pixelRect(button.left, button.top, button.width,
                                        button.height, window.dpi),
                              button.id);
  }
  // A limit of 0 sets the control's maximum in place of its smaller default.
  SendMessageW(window.resultBox, EM_SETLIMITTEXT, 0, 0);
  // Each "Jam ke 2" button in front of its day's button, which it overlaps.
  SetWindowPos(buttonWindows[0], buttonWindows[7], 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The second argument is the window to go behind, so RABU (index 2) is put right behind its "Jam
  // ke 2" (index 8). The flags make the zero position and size ignored.
  SetWindowPos(buttonWindows[2], buttonWindows[8], 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The slot runs one ahead of the index once the box is in: buttons 0 to 5 keep their slots, the
  // box takes 6, and buttons 6 to 9 take 7 to 10.
  for (std::size_t i = 0, slot = 0; i < buttons.size(); ++i) {
    if (i == resultBoxTabSlot) window.tabCycle[slot++] = window.resultBox;
    window.tabCycle[slot++] = buttonWindows[i];
  }

  // Every activation, the first included, puts the focus back here.
  window.savedFocus = buttonWindows[0];
  ShowWindow(window.hwnd, show);
  // Paints the window now instead of waiting for the message loop.
  UpdateWindow(window.hwnd);
  SetFocus(buttonWindows[0]);

  MSG msg;
  // Stops on WM_QUIT, which returns 0, and on an error, which returns -1.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Has to come before IsDialogMessageW, which would move the focus in stacking order.
    if (handleTab(window, msg)) continue;
    // Handles the Alt mnemonics, arrow keys and Enter. A true result means the message has been
    // processed, so it must not be dispatched again.
    if (IsDialogMessageW(window.hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
