#include "platform/win32/form_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/colours.h"
#include "platform/win32/report.h"
#include "platform/win32/text.h"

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

// Bit 30 of a key message: the key was already down, so this is a repeat.
constexpr LPARAM keyWasDown = LPARAM{1} << 30;

// A message box's own message loop hands each message to this first. The
// repeats of a key held since before the box came up are not an answer: a
// held Enter would otherwise press the box's default button at once.
LRESULT CALLBACK ignoreRepeatedKeys(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX &&
      (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) &&
      (message->lParam & keyWasDown))
    return TRUE;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A press of a mouse button, or a key or its character (an access letter
// presses its button, and a press takes the focus): what can move the focus.
// A button's release cannot, nor can a paint or a timer.
bool mouseButtonOrKey(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

}  // namespace

FormWindow::FormWindow(HINSTANCE instance, ATOM windowClass,
                       PictureDecoding& picture)
    : instance_(instance),
      windowClass_(windowClass),
      pictureDecoding_(picture),
      editBackground_(CreateSolidBrush(GetSysColor(COLOR_WINDOW))),
      standardEditBackground_(CreateSolidBrush(standardEditBackground)) {}

void FormWindow::build(const WindowDescription& window, SurfaceForm& form) {
  form_ = &window;
  bound_ = &form;
  background_ = ScopedBrush(CreateSolidBrush(form_->background));
  for (const ControlDescription& control : form_->controls) {
    controls_.push_back({&control, nullptr});
    if (control.kind == ControlKind::image &&
        control.picture == Picture::background && !image_)
      image_ = &control;
  }

  // The window's DPI is known only once it exists: make it at the
  // system's, then correct the size if its monitor has another.
  const int systemDpi = DpiFunctions::ofSystem();
  const SIZE size = dpi_.windowSize(clientAt(systemDpi), systemDpi, windowStyle,
                                    windowExStyle);
  if (!CreateWindowExW(windowExStyle, MAKEINTATOM(windowClass_),
                       wide(form_->caption).c_str(), windowStyle, CW_USEDEFAULT,
                       CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr,
                       instance_, this))
    raiseSystemFailure({form_->name, "creating its window failed"});
  dpiNow_ = dpi_.of(window_.get());
  if (dpiNow_ != systemDpi) {
    const SIZE corrected =
        dpi_.windowSize(clientAt(dpiNow_), dpiNow_, windowStyle, windowExStyle);
    SetWindowPos(window_.get(), nullptr, 0, 0, corrected.cx, corrected.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  fonts_ = Fonts(*form_, dpiNow_);
  createChildren();
  std::vector<ReadableControl> readable;
  for (const Control& control : controls_)
    if (control.description->kind != ControlKind::image)
      readable.push_back({control.description, control.window});
  accessibility_.emplace(window_.get(), std::move(readable), labelsText(*form_),
                         dpiNow_);
  if (const ControlDescription* first = nextInTabCycle(*form_, {}, false))
    focus_ = windowOf(*first);
  // The first focused button has the look of the one Enter presses from
  // the first paint on, rather than being painted again once shown.
  if (const Control* control = controlOf(focus_);
      control && isButton(*control)) {
    SendMessageW(focus_, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    defaultLook_ = focus_;
  }
  // Nothing has been painted yet: the first paint has the picture.
  picture_ = pictureDecoding_.take();
  resizePicture();
  ShowWindow(window_.get(), SW_SHOWDEFAULT);
  showHoverUnderPointer();
  // Painted now, after Wine has taken in the window manager's exposure of
  // the new window, so that the two go to the X server as one.
  UpdateWindow(window_.get());
  if (focus_) SetFocus(focus_);
  followFocus();
}

bool FormWindow::handleTab(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  if (message.hwnd != handle() && !IsChild(handle(), message.hwnd))
    return false;
  const Control* current = controlOf(GetFocus());
  const ControlDescription* next = nextInTabCycle(
      *form_, current ? current->description->name : std::string_view{},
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

void FormWindow::followFocus() {
  const HWND focus = GetFocus();
  rememberFocus(focus);
  showDefaultButton(focus);
}

void FormWindow::rememberFocus(HWND focus) {
  if (controlOf(focus)) focus_ = focus;
}

void FormWindow::showDefaultButton(HWND focus) {
  // Focus outside the window leaves the look as it was.
  const Control* control = controlOf(focus);
  if (!control) return;
  const HWND button = isButton(*control) ? control->window : nullptr;
  if (button == defaultLook_) return;
  if (defaultLook_)
    SendMessageW(defaultLook_, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (button) SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  defaultLook_ = button;
}

Status FormWindow::put(std::size_t place, std::u16string_view text) {
  if (place >= controls_.size() || !controls_[place].window)
    return Status::failed;
  const HWND edit = controls_[place].window;
  const std::wstring shown = wide(text);
  // Through the form's accessibility, which tells screen readers of it,
  // while the form has one.
  const bool done = accessibility_
                        ? accessibility_->putText(edit, shown.c_str())
                        : SetWindowTextW(edit, shown.c_str());
  return done ? Status::ok : Status::failed;
}

bool FormWindow::ask(const Question& question) {
  const UINT icon = question.icon == Icon::question ? MB_ICONQUESTION
                    : question.icon == Icon::error  ? MB_ICONERROR
                                                    : 0;
  // For this box alone: the window's own keys repeat as usual.
  const ScopedHook repeatsIgnored(SetWindowsHookExW(
      WH_MSGFILTER, ignoreRepeatedKeys, nullptr, GetCurrentThreadId()));
  const int answer = MessageBoxW(
      handle(), wide(question.prompt).c_str(), wide(question.title).c_str(),
      (question.withCancel ? MB_OKCANCEL : MB_OK) | icon);
  // Closed from outside while the box was up (another program's WM_CLOSE,
  // as Task Manager's "End task" sends): the window is gone, and its box
  // with it. That is the close through the frame, not a failure.
  if (answer == 0 && !handle()) end(0);
  if (answer == 0)
    raiseSystemFailure({form_->name, "showing a message failed"});
  return answer == IDOK;
}

void FormWindow::report(std::u16string_view title, std::u16string_view text) {
  showReport(handle(), title, text);
}

int FormWindow::run() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1)
      raiseSystemFailure({form_->name, "reading its messages failed"});
    if (!handleTab(message) && !IsDialogMessageW(handle(), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (mouseButtonOrKey(message.message)) followFocus();
  }
}

void FormWindow::raiseSystemFailure(const RuntimeError& error) {
  const DWORD code = GetLastError();
  reportAndEnd(handle(), error, code);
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
            control && bound_)
          bound_->click(placeOf(*control));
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
        followFocus();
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
        const Colour text = *control->description->textColour;
        const Colour system = GetSysColor(COLOR_WINDOW);
        const Colour background = editBackground(text, system);
        SetTextColor(dc, text);
        SetBkColor(dc, background);
        return reinterpret_cast<LRESULT>(background == system
                                             ? editBackground_.get()
                                             : standardEditBackground_.get());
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
    case WM_GETOBJECT:
      if (accessibility_)
        if (const LRESULT object = accessibility_->objectOfForm(wParam, lParam))
          return object;
      break;
    case WM_DESTROY:
      accessibility_.reset();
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

PixelSize FormWindow::clientAt(int dpi) const {
  return {toPixels(form_->clientWidth, dpi),
          toPixels(form_->clientHeight, dpi)};
}

bool FormWindow::isButton(const Control& control) {
  return control.description->kind == ControlKind::commandButton;
}

std::size_t FormWindow::placeOf(const Control& control) const {
  return static_cast<std::size_t>(&control - controls_.data());
}

int FormWindow::idOf(const Control& control) const {
  return firstControlId + static_cast<int>(placeOf(control));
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
    if (!control->window)
      raiseSystemFailure({description.name, "creating its window failed"});
    SendMessageW(
        control->window, WM_SETFONT,
        reinterpret_cast<WPARAM>(fonts_.find(fontOf(*form_, description))),
        FALSE);
    // The default limit would cut a long paste at 30,000 characters.
    if (description.kind == ControlKind::textBox)
      SendMessageW(control->window, EM_SETLIMITTEXT, 0, 0);
  }
}

void FormWindow::resizePicture() {
  if (!image_) return;
  const PixelRect at = toPixels(image_->rect, dpiNow_);
  picture_.resize({at.width, at.height});
}

void FormWindow::showHoverUnderPointer() {
  // The pointer may rest where a button appears, as after the click that
  // started the program. The button would take its hover look only once
  // the system noticed the pointer there, after the first paint, and be
  // painted twice: it is given that look now, with the pointer's leaving
  // watched as the button itself would have it watched (its own polling
  // time, 1 ms), and so it does not ask again.
  POINT pointer;
  if (!GetCursorPos(&pointer)) return;
  const HWND under = WindowFromPoint(pointer);
  const Control* control = controlOf(under);
  if (!control || !isButton(*control)) return;
  TRACKMOUSEEVENT leaving{sizeof(leaving), TME_LEAVE, under, 1};
  if (!TrackMouseEvent(&leaving)) return;
  ScreenToClient(under, &pointer);
  SendMessageW(under, WM_MOUSEHOVER, 0, MAKELPARAM(pointer.x, pointer.y));
}

void FormWindow::changeDpi(int dpi) {
  dpiNow_ = dpi;
  Fonts fonts(*form_, dpi);
  for (const Control& control : controls_) {
    if (!control.window) continue;
    const ControlDescription& description = *control.description;
    const PixelRect at = toPixels(description.rect, dpi);
    SendMessageW(
        control.window, WM_SETFONT,
        reinterpret_cast<WPARAM>(fonts.find(fontOf(*form_, description))),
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
  // Each themed button asks for what lies behind it whenever it paints:
  // labels outside the part being painted are not laid out for nothing.
  RECT painted;
  const bool clipped = GetClipBox(dc, &painted) != ERROR;
  const ScopedSaveDc saved(dc);
  SetBkMode(dc, TRANSPARENT);
  for (const ControlDescription& label : form_->controls) {
    if (label.kind != ControlKind::label) continue;
    const PixelRect at = toPixels(label.rect, dpiNow_);
    RECT box{at.left, at.top, at.left + at.width, at.top + at.height};
    // DrawTextW draws nothing beyond the box.
    if (RECT shown; clipped && !IntersectRect(&shown, &box, &painted)) continue;
    const ScopedSelect font(dc, fonts_.find(fontOf(*form_, label)));
    SetTextColor(dc, labelText(label));
    // A label takes no focus: its caption shows without the marks.
    const std::wstring text = wide(shownText(label.caption));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_WORDBREAK | DT_NOPREFIX |
                  (label.alignment == Alignment::centre ? DT_CENTER : DT_LEFT));
  }
}

}  // namespace jadwal::platform::win32
