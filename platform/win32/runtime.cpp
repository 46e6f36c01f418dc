// The forms runtime's start on Win32: the window class and the start-up
// form on its surface.
#include <windows.h>

#include "platform/form.h"
#include "platform/win32/form_window.h"
#include "platform/win32/report.h"
#include "platform/win32/scoped.h"
#include "resources/resource_ids.h"

namespace jadwal::platform::win32 {

namespace {

int run(const Project& project, SurfaceLayer* layer) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Decoding the picture (COM, WIC and the JPEG: some 35 ms under Wine) is
  // needed by nothing before the first paint: done meanwhile, on a thread of
  // its own.
  PictureDecoding picture(instance, JADWAL_IDR_BACKGROUND);
  // Once for the whole run: the system's input methods start COM on this
  // thread when the window takes the focus, and starting it again then cost
  // some 15 ms under Wine.
  const ScopedComInit com;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = FormWindow::windowProc;
  windowClass.hInstance = instance;
  // Icons loaded from the program file are shared: Windows frees them.
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(JADWAL_IDI_APP));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(
      instance, MAKEINTRESOURCEW(JADWAL_IDI_APP), IMAGE_ICON,
      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"jadwal.Form";
  const ScopedWindowClass registered(windowClass);
  const std::string_view form = project.startupForm.name;
  if (!registered.atom()) {
    const DWORD code = GetLastError();
    reportAndEnd(nullptr, {form, "registering its window class failed"}, code);
  }

  FormWindow window(instance, registered.atom(), picture);
  return runProject(project, window, layer);
}

}  // namespace

}  // namespace jadwal::platform::win32

namespace jadwal::platform {

void start(const Project& project, SurfaceLayer* layer) {
  ExitProcess(static_cast<UINT>(win32::run(project, layer)));
}

}  // namespace jadwal::platform
