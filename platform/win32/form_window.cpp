#include "platform/win32/form_window.h"

#include <string>

#include "platform/win32/report.h"

namespace jadwal::platform::win32 {

namespace {

// Ids 1 and 2 are IDOK and IDCANCEL, which IsDialogMessageW sends for Enter
// and Esc when no button is meant.
constexpr int firstControlId = 1000;

// Not WS_CLIPCHILDREN: with it, showing the window also erases and frames
// every child at once, and Wine sends that half-painted window to the X
// server ahead of the whole one: the window went there twice at each start.
constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD windowExStyle = 0;

std::wstring wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

template <typename Function>
Function user32Function(const char* name) {
  // GetDpiForWindow and AdjustWindowRectExForDpi came with Windows 10 1607;
  // looked up so that older systems still start the program.
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

bool sameFont(const Font& a, const Font& b) {
  return a.face == b.face && a.centipoints == b.centipoints &&
         a.weight == b.weight;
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
  const UINT dpi = forWindow_ ? forWindow_(window) : 0;
  return dpi ? static_cast<int>(dpi) : ofSystem();
}

SIZE DpiFunctions::windowSize(PixelSize client, int dpi) const {
  RECT rect{0, 0, client.width, client.height};
  if (adjust_)
    adjust_(&rect, windowStyle, FALSE, windowExStyle, static_cast<UINT>(dpi));
  else
    AdjustWindowRectEx(&rect, windowStyle, FALSE, windowExStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

Fonts::Fonts(const WindowDescription& window, int dpi) {
  for (const ControlDescription& control : window.controls) {
    const Font& font = fontOf(window, control);
    if (control.kind == ControlKind::image || find(font)) continue;
    // FF_SWISS lets the font mapper pick the nearest sans-serif face where
    // the named one is missing.
    fonts_.push_back(
        {font, ScopedFont(CreateFontW(
                   -fontPixelHeight(font, dpi), 0, 0, 0, font.weight, FALSE,
                   FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                   VARIABLE_PITCH | FF_SWISS, wide(font.face).c_str()))});
  }
}

HFONT Fonts::find(const Font& font) const {
  for (const Made& made : fonts_)
    if (sameFont(made.font, font)) return made.handle.get();
  return nullptr;
}

Status EditBox::putText(std::u16string_view text) {
  return SetWindowTextW(window_, wide(text).c_str()) ? Status::ok
                                                     : Status::failed;
}

FormWindow::FormWindow(const Project& project, HINSTANCE instance,
                       ATOM windowClass, PictureDecoding& picture)
    : form_(project.startupForm),
      bindings_(project.bindings),
      instance_(instance),
      background_(CreateSolidBrush(form_.background)),
      editBackground_(CreateSolidBrush(GetSysColor(COLOR_WINDOW))) {
  for (const ControlDescription& control : form_.controls) {
    controls_.push_back({&control, nullptr});
    if (control.kind == ControlKind::image &&
        control.picture == Picture::background && !image_)
      image_ = &control;
  }

  // The window's DPI is known only once it exists: make it at the
  // system's, then correct the size if its monitor has another.
  const int systemDpi = DpiFunctions::ofSystem();
  const SIZE size = dpi_.windowSize(clientAt(systemDpi), systemDpi);
  CreateWindowExW(windowExStyle, MAKEINTATOM(windowClass),
                  wide(form_.caption).c_str(), windowStyle, CW_USEDEFAULT,
                  CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, instance_,
                  this);
  if (!window_) return;
  dpiNow_ = dpi_.of(window_.get());
  if (dpiNow_ != systemDpi) {
    const SIZE corrected = dpi_.windowSize(clientAt(dpiNow_), dpiNow_);
    SetWindowPos(window_.get(), nullptr, 0, 0, corrected.cx, corrected.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  fonts_ = Fonts(form_, dpiNow_);
  createChildren();
  if (const ControlDescription* first = nextInTabCycle(form_, {}, false))
    focus_ = windowOf(*first);
  // The first focused button has the look of the one Enter presses from
  // the first paint on, rather than being painted again once shown.
  if (const Control* control = controlOf(focus_);
      control && isButton(*control)) {
    SendMessageW(focus_, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    defaultLook_ = focus_;
  }
  // Nothing has been painted yet: the first paint has the picture.
  picture_ = picture.take();
  resizePicture();
  ShowWindow(window_.get(), SW_SHOWDEFAULT);
  // Painted now, after Wine has taken in the window manager's exposure of
  // the new window, so that the two go to the X server as one.
  UpdateWindow(window_.get());
  if (focus_) SetFocus(focus_);
  noteFocus();
}

bool FormWindow::handleTab(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  if (message.hwnd != handle() && !IsChild(handle(), message.hwnd))
    return false;
  const Control* current = controlOf(GetFocus());
  const ControlDescription* next = nextInTabCycle(
      form_, current ? current->description->name : std::string_view{},
      GetKeyState(VK_SHIFT) < 0);
  if (!next) return false;
  const HWND target = windowOf(*next);
  // As in a dialog: tabbing into an edit selects its text, and the
  // keyboard shows where the focus is.
  if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageW(target, EM_SETSEL, 0, -1);
  SendMessageW(handle(), WM_CHANGEUISTATE,
               MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  SetFocus(target);
  return true;
}

void FormWindow::noteFocus() {
  const HWND focus = GetFocus();
  const Control* control = controlOf(focus);
  if (!control) return;
  focus_ = focus;
  const HWND button = isButton(*control) ? focus : nullptr;
  if (button == defaultLook_) return;
  if (defaultLook_)
    SendMessageW(defaultLook_, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (button) SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  defaultLook_ = button;
}

TextBox& FormWindow::textBox(std::string_view control) {
  for (EditBox& box : editBoxes_)
    if (box.name() == control) return box;
  raise({control, "there is no text box of that name"});
}

int FormWindow::messageBox(std::u16string_view prompt, int flags,
                           std::u16string_view title) {
  const int answer = MessageBoxW(handle(), wide(prompt).c_str(),
                                 wide(title).c_str(), static_cast<UINT>(flags));
  if (answer == 0) raise({form_.name, "showing a message failed"});
  return answer;
}

void FormWindow::raise(const RuntimeError& error) {
  reportAndEnd(handle(), error);
}

LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message,
                                        WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<FormWindow*>(created->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_.reset(window);
  }
  auto* self =
      reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->onMessage(window, message, wParam, lParam);
}

LRESULT FormWindow::onMessage(HWND window, UINT message, WPARAM wParam,
                              LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && lParam) {
        if (const Control* control = controlById(LOWORD(wParam));
            control && isButton(*control))
          deliver(*control->description, Event::click);
        return 0;
      }
      break;
    case DM_GETDEFID:
      // Enter presses the focused button, however the focus got there.
      if (const Control* control = controlOf(GetFocus());
          control && isButton(*control))
        return MAKELRESULT(idOf(*control), DC_HASDEFID);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        noteFocus();
      } else if (!HIWORD(wParam) && focus_) {
        // DefWindowProcW would put the focus on the window itself.
        SetFocus(focus_);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (focus_) SetFocus(focus_);
      return 0;
    case WM_ERASEBKGND:
      paintBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_PAINT: {
      const ScopedPaint paint(window);
      paintLabels(paint.dc());
      return 0;
    }
    case WM_PRINTCLIENT:
      // Themed buttons draw their corners from what lies behind them.
      if (lParam & PRF_ERASEBKGND)
        paintBackground(reinterpret_cast<HDC>(wParam));
      paintLabels(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_CTLCOLOREDIT:
      if (const Control* control = controlOf(reinterpret_cast<HWND>(lParam));
          control && control->description->textColour) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, *control->description->textColour);
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(editBackground_.get());
      }
      break;
    case WM_DPICHANGED: {
      changeDpi(HIWORD(wParam));
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left,
                   suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_ENDSESSION:
      if (wParam) ExitProcess(0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_.release();
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void FormWindow::deliver(const ControlDescription& control, Event event) {
  for (const EventBinding& binding : bindings_) {
    if (binding.control == control.name && binding.event == event)
      binding.handler(*this);
  }
}

PixelSize FormWindow::clientAt(int dpi) const {
  return {toPixels(form_.clientWidth, dpi), toPixels(form_.clientHeight, dpi)};
}

bool FormWindow::isButton(const Control& control) {
  return control.description->kind == ControlKind::commandButton;
}

int FormWindow::idOf(const Control& control) const {
  return firstControlId + static_cast<int>(&control - controls_.data());
}

const FormWindow::Control* FormWindow::controlById(int id) const {
  const int index = id - firstControlId;
  if (index < 0 || index >= static_cast<int>(controls_.size())) return nullptr;
  return &controls_[static_cast<std::size_t>(index)];
}

const FormWindow::Control* FormWindow::controlOf(HWND window) const {
  if (!window) return nullptr;
  for (const Control& control : controls_)
    if (control.window == window) return &control;
  return nullptr;
}

HWND FormWindow::windowOf(const ControlDescription& description) const {
  for (const Control& control : controls_)
    if (control.description == &description) return control.window;
  return nullptr;
}

void FormWindow::createChildren() {
  // Windows puts each new child beneath its older siblings, so front to
  // back; each one's overlap with a neighbour is then drawn as described.
  for (auto control = controls_.rbegin(); control != controls_.rend();
       ++control) {
    const ControlDescription& description = *control->description;
    const wchar_t* windowClass = nullptr;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
    DWORD exStyle = 0;
    switch (description.kind) {
      case ControlKind::commandButton:
        windowClass = L"BUTTON";
        style |= BS_PUSHBUTTON;
        break;
      case ControlKind::textBox:
        windowClass = L"EDIT";
        style |= ES_LEFT | ES_AUTOHSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        break;
      case ControlKind::label:
      case ControlKind::image:
        continue;
    }
    const PixelRect at = toPixels(description.rect, dpiNow_);
    control->window = CreateWindowExW(
        exStyle, windowClass, wide(description.caption).c_str(), style, at.left,
        at.top, at.width, at.height, window_.get(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(idOf(*control))),
        instance_, nullptr);
    SendMessageW(
        control->window, WM_SETFONT,
        reinterpret_cast<WPARAM>(fonts_.find(fontOf(form_, description))),
        FALSE);
    if (description.kind == ControlKind::textBox) {
      // The default limit would cut a long paste at 30,000 characters.
      SendMessageW(control->window, EM_SETLIMITTEXT, 0, 0);
      editBoxes_.emplace_back(description.name, control->window);
    }
  }
}

void FormWindow::resizePicture() {
  if (!image_) return;
  const PixelRect at = toPixels(image_->rect, dpiNow_);
  picture_.resize({at.width, at.height});
}

void FormWindow::changeDpi(int dpi) {
  dpiNow_ = dpi;
  Fonts fonts(form_, dpi);
  for (const Control& control : controls_) {
    if (!control.window) continue;
    const ControlDescription& description = *control.description;
    const PixelRect at = toPixels(description.rect, dpi);
    SendMessageW(
        control.window, WM_SETFONT,
        reinterpret_cast<WPARAM>(fonts.find(fontOf(form_, description))),
        FALSE);
    SetWindowPos(control.window, nullptr, at.left, at.top, at.width, at.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The children have let go of the old fonts.
  fonts_ = std::move(fonts);
  resizePicture();
  RedrawWindow(window_.get(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void FormWindow::paintBackground(HDC dc) const {
  RECT client;
  GetClientRect(window_.get(), &client);
  const ScopedSaveDc saved(dc);
  if (image_ && !picture_.empty()) {
    const PixelRect at = toPixels(image_->rect, dpiNow_);
    picture_.draw(dc, at.left, at.top);
    ExcludeClipRect(dc, at.left, at.top, at.left + at.width,
                    at.top + at.height);
  }
  FillRect(dc, &client, background_.get());
}

void FormWindow::paintLabels(HDC dc) const {
  const ScopedSaveDc saved(dc);
  SetBkMode(dc, TRANSPARENT);
  for (const ControlDescription& label : form_.controls) {
    if (label.kind != ControlKind::label) continue;
    const ScopedSelect font(dc, fonts_.find(fontOf(form_, label)));
    SetTextColor(
        dc, label.textColour ? *label.textColour : GetSysColor(COLOR_BTNTEXT));
    const PixelRect at = toPixels(label.rect, dpiNow_);
    RECT box{at.left, at.top, at.left + at.width, at.top + at.height};
    // A label takes no focus: its caption shows without the marks.
    const std::wstring text = wide(shownText(label.caption));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_WORDBREAK | DT_NOPREFIX |
                  (label.alignment == Alignment::centre ? DT_CENTER : DT_LEFT));
  }
}

}  // namespace jadwal::platform::win32
