// Owners of Win32 resources: each releases its resource exactly once, in its
// destructor, and cannot be copied.
#pragma once

#include <objbase.h>
#include <windows.h>

#include <utility>

namespace jadwal::platform::win32 {

template <typename Handle, typename Release>
class Scoped {
 public:
  Scoped() = default;
  explicit Scoped(Handle handle) : handle_(handle) {}
  ~Scoped() { reset(); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
  Scoped(Scoped&& other) noexcept : handle_(other.release()) {}
  Scoped& operator=(Scoped&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Gives the handle up without releasing it, for a resource that Windows
  // has already freed.
  Handle release() { return std::exchange(handle_, nullptr); }
  void reset(Handle handle = nullptr) {
    if (handle_) Release{}(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyWindowHandle {
  void operator()(HWND window) const { DestroyWindow(window); }
};
struct DeleteDeviceContext {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct UnhookHook {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
struct FreeModule {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};

using ScopedFont = Scoped<HFONT, DeleteGdiObject>;
using ScopedBrush = Scoped<HBRUSH, DeleteGdiObject>;
using ScopedBitmap = Scoped<HBITMAP, DeleteGdiObject>;
// A window's children go with it: only top-level windows need an owner.
using ScopedWindow = Scoped<HWND, DestroyWindowHandle>;
using ScopedMemoryDc = Scoped<HDC, DeleteDeviceContext>;
using ScopedHook = Scoped<HHOOK, UnhookHook>;
using ScopedModule = Scoped<HMODULE, FreeModule>;

// A window's DC from GetDC (nullptr: the screen's).
class ScopedGetDc {
 public:
  explicit ScopedGetDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~ScopedGetDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  ScopedGetDc(const ScopedGetDc&) = delete;
  ScopedGetDc& operator=(const ScopedGetDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A window's paint DC from BeginPaint, ended with EndPaint.
class ScopedPaint {
 public:
  explicit ScopedPaint(HWND window) : window_(window) {
    BeginPaint(window_, &paint_);
  }
  ~ScopedPaint() { EndPaint(window_, &paint_); }
  ScopedPaint(const ScopedPaint&) = delete;
  ScopedPaint& operator=(const ScopedPaint&) = delete;
  HDC dc() const { return paint_.hdc; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
};

// Selects an object into a DC and puts the previous one back.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~ScopedSelect() { SelectObject(dc_, previous_); }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Saves a DC's state (clipping, colours, mode) and restores it.
class ScopedSaveDc {
 public:
  explicit ScopedSaveDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~ScopedSaveDc() {
    if (saved_) RestoreDC(dc_, saved_);
  }
  ScopedSaveDc(const ScopedSaveDc&) = delete;
  ScopedSaveDc& operator=(const ScopedSaveDc&) = delete;

 private:
  HDC dc_;
  int saved_;
};

// COM on this thread for as long as it lives, by default in the
// single-threaded apartment that a thread owning windows belongs in. Nested
// ones only count.
class ScopedComInit {
 public:
  explicit ScopedComInit(DWORD apartment = COINIT_APARTMENTTHREADED)
      : result_(CoInitializeEx(nullptr, apartment | COINIT_DISABLE_OLE1DDE)) {}
  ~ScopedComInit() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ScopedComInit(const ScopedComInit&) = delete;
  ScopedComInit& operator=(const ScopedComInit&) = delete;
  bool ok() const { return SUCCEEDED(result_); }
  // COM can be used here: started now, or already up in another apartment.
  bool usable() const { return ok() || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

// A thread of this process, waited for and its handle closed before this
// goes; started() is false if it could not be made.
class ScopedThread {
 public:
  ScopedThread(LPTHREAD_START_ROUTINE run, void* argument)
      : handle_(CreateThread(nullptr, 0, run, argument, 0, nullptr)) {}
  ~ScopedThread() { join(); }
  ScopedThread(const ScopedThread&) = delete;
  ScopedThread& operator=(const ScopedThread&) = delete;
  bool started() const { return handle_ != nullptr; }
  void join() {
    if (!handle_) return;
    WaitForSingleObject(handle_, INFINITE);
    CloseHandle(std::exchange(handle_, nullptr));
  }

 private:
  HANDLE handle_;
};

// One reference to a COM object.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // For functions that hand out a new reference.
  Interface** put() {
    reset();
    return &object_;
  }
  void reset() {
    if (object_) std::exchange(object_, nullptr)->Release();
  }

 private:
  Interface* object_ = nullptr;
};

// A registered window class, unregistered when its windows are gone.
class ScopedWindowClass {
 public:
  explicit ScopedWindowClass(const WNDCLASSEXW& windowClass)
      : instance_(windowClass.hInstance),
        atom_(RegisterClassExW(&windowClass)) {}
  ~ScopedWindowClass() {
    if (atom_) UnregisterClassW(MAKEINTATOM(atom_), instance_);
  }
  ScopedWindowClass(const ScopedWindowClass&) = delete;
  ScopedWindowClass& operator=(const ScopedWindowClass&) = delete;
  ATOM atom() const { return atom_; }

 private:
  HINSTANCE instance_;
  ATOM atom_;
};

}  // namespace jadwal::platform::win32
