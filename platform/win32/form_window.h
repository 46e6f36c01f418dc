// A form's surface on Win32: the top-level window built from its
// description, with standard BUTTON and EDIT children and the labels and
// picture drawn by the window itself, its message boxes and its message
// loop.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/form.h"
#include "platform/layout.h"
#include "platform/win32/accessible.h"
#include "platform/win32/dpi.h"
#include "platform/win32/fonts.h"
#include "platform/win32/picture.h"
#include "platform/win32/scoped.h"

namespace jadwal::platform::win32 {

class FormWindow final : public Surface {
 public:
  // Nothing is made before build.
  FormWindow(HINSTANCE instance, ATOM windowClass, PictureDecoding& picture);

  // Creates and shows the window, its controls and its first focus, taking
  // the picture just before showing it. A window or control that cannot be
  // made is a raised error.
  void build(const WindowDescription& window, SurfaceForm& form) override;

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

  // Both follow the focus, and are called after every message that can move
  // it (mouseButtonOrKey) and on deactivation: it moves by mouse, access
  // key, Tab and dialog navigation alike, and no one message tells of every
  // move. While the focus stays where it was, neither changes anything.

  // Both, for the window that has the focus now: under Wine, GetFocus asks
  // the server (some 40 us), so it is asked once for both, and not after
  // the messages that cannot move the focus: a click's release, the paints
  // it brings.
  void followFocus();
  // Remembers the control with the focus, to give it back when the window is
  // activated again.
  void rememberFocus(HWND focus);
  // Gives the focused button the look of the one that Enter presses, and
  // takes it from the one before; Windows does this only inside dialogs.
  void showDefaultButton(HWND focus);

  Status put(std::size_t place, std::u16string_view text) override;
  bool ask(const Question& question) override;
  void report(std::u16string_view title, std::u16string_view text) override;
  [[noreturn]] void end(int exitCode) override {
    ExitProcess(static_cast<UINT>(exitCode));
  }
  // The message loop, with the description's tab order.
  int run() override;

  // Reports a system call that just failed, with its error code, and ends.
  [[noreturn]] void raiseSystemFailure(const RuntimeError& error);

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam);

 private:
  struct Control {
    const ControlDescription* description;
    HWND window;  // none for the labels and the picture, which the form draws
  };

  LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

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

  const WindowDescription* form_ = nullptr;
  SurfaceForm* bound_ = nullptr;  // where clicks are told
  HINSTANCE instance_;
  ATOM windowClass_;
  PictureDecoding& pictureDecoding_;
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
  HWND focus_ = nullptr;
  HWND defaultLook_ = nullptr;
  std::optional<FormAccessibility> accessibility_;  // gone with WM_DESTROY
  ScopedWindow window_;
};

}  // namespace jadwal::platform::win32
