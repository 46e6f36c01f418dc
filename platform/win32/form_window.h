// The form on Win32: the top-level window built from its description, with
// standard BUTTON and EDIT children and the labels and picture drawn by the
// window itself; it is also the Form that its event handlers are given.
// Beside it, its EDIT children as text boxes.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/layout.h"
#include "platform/runtime.h"
#include "platform/win32/accessible.h"
#include "platform/win32/dpi.h"
#include "platform/win32/fonts.h"
#include "platform/win32/picture.h"
#include "platform/win32/scoped.h"
#include "platform/wiring.h"

namespace jadwal::platform::win32 {

class EditBox final : public TextBox {
 public:
  // Each put goes through the form's accessibility, which tells screen
  // readers of it, while the form has one.
  EditBox(std::string_view name, HWND window,
          std::optional<FormAccessibility>& accessibility)
      : name_(name), window_(window), accessibility_(accessibility) {}
  std::string_view name() const override { return name_; }
  Status putText(std::u16string_view text) override;

 private:
  std::string_view name_;
  HWND window_;
  std::optional<FormAccessibility>& accessibility_;
};

class FormWindow final : public Form {
 public:
  // Creates and shows the window, its controls and its first focus, taking
  // the picture just before showing it. A binding that does not resolve is
  // a raised error, before anything shows, and so is a window or control
  // that cannot be made.
  FormWindow(const Project& project, HINSTANCE instance, ATOM windowClass,
             PictureDecoding& picture);

  HWND handle() const { return window_.get(); }

  // What screen readers are given; none before the window is built or
  // once it is gone.
  const FormAccessibility* accessibility() const {
    return accessibility_ ? &*accessibility_ : nullptr;
  }
  FormAccessibility* accessibility() {
    return accessibility_ ? &*accessibility_ : nullptr;
  }

  // Tab and Shift+Tab follow the description's tab order, which differs from
  // the stacking order that IsDialogMessageW would follow.
  bool handleTab(const MSG& message);

  // Both follow the focus, and are called after every message and on
  // deactivation: it moves by mouse, access key, Tab and dialog navigation
  // alike, and no one message tells of every move. While the focus stays
  // where it was, neither changes anything.

  // Remembers the control with the focus, to give it back when the window is
  // activated again.
  void rememberFocus();
  // Gives the focused button the look of the one that Enter presses, and
  // takes it from the one before; Windows does this only inside dialogs.
  void showDefaultButton();

  TextBox& textBox(std::string_view control) override;

  int messageBox(std::u16string_view prompt, int flags,
                 std::u16string_view title) override;

  [[noreturn]] void end() override { ExitProcess(0); }
  [[noreturn]] void raise(const RuntimeError& error) override;
  // The same, for a system call that just failed: the report tells its
  // error code.
  [[noreturn]] void raiseSystemFailure(const RuntimeError& error);

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam);

 private:
  struct Control {
    const ControlDescription* description;
    HWND window;  // none for the labels and the picture, which the form draws
  };

  LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  void click(const Control& control);

  PixelSize clientAt(int dpi) const;

  static bool isButton(const Control& control);

  std::size_t placeOf(const Control& control) const;

  int idOf(const Control& control) const;

  const Control* controlById(int id) const;

  const Control* controlOf(HWND window) const;

  HWND windowOf(const ControlDescription& description) const;

  void createChildren();

  void resizePicture();

  void showHoverUnderPointer();

  void changeDpi(int dpi);

  void paintBackground(HDC dc) const;

  void paintLabels(HDC dc) const;

  const WindowDescription& form_;
  ClickHandlers clicks_;
  HINSTANCE instance_;
  DpiFunctions dpi_;
  int dpiNow_ = referenceDpi;
  // Declared before the window, so that they outlive it.
  ScopedBrush background_;
  ScopedBrush editBackground_;  // the system's window colour
  // Where red text reads worse on the system's colour than on white.
  ScopedBrush standardEditBackground_;
  Fonts fonts_;
  ScaledPicture picture_;
  const ControlDescription* image_ = nullptr;
  std::vector<Control> controls_;
  TextBoxes textBoxes_;
  HWND focus_ = nullptr;
  HWND defaultLook_ = nullptr;
  std::optional<FormAccessibility> accessibility_;  // gone with WM_DESTROY
  ScopedWindow window_;
};

}  // namespace jadwal::platform::win32
