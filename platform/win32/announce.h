// Telling screen readers of a text box's new text while the focus is on
// something else: readers speak the changes of the focused object only,
// unless told. What Windows offers for it, looked up at run time: UI
// Automation's notification event (Windows 10 1709 and later; Wine 8 has it
// not), else, for readers that use MSAA, the edit marked a polite live region
// (dynamic annotation; Wine answers E_NOTIMPL) and its live-region event. One
// route only: UI Automation turns the live-region event into an event of its
// own, and a reader would hear the text twice.
#pragma once

#include <windows.h>
//
#include <uiautomationcore.h>

#include <string_view>

#include "platform/win32/scoped.h"

namespace jadwal::platform::win32 {

// The calls of both routes; a null one is not offered.
struct AnnouncingCalls {
  using EventHeard = BOOL(WINAPI*)(DWORD event);
  using AutomationHeard = BOOL(WINAPI*)();
  using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
  using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*,
                                             int kind, int processing,
                                             BSTR text, BSTR activity);
  HostProvider hostProvider = nullptr;
  RaiseNotification raiseNotification = nullptr;
  // Marks the edit a polite live region, or takes the mark off; false where
  // the system cannot.
  bool (*markLive)(HWND edit, bool live) = nullptr;
  // Whether some client may hear an event (IsWinEventHookInstalled), and
  // whether UI Automation's clients listen (UiaClientsAreListening): asked
  // before each telling, and cheap, as the system keeps count. A null one:
  // someone may.
  EventHeard eventHeard = nullptr;
  AutomationHeard automationHeard = nullptr;
};

// Whether some client may hear the event.
bool heard(const AnnouncingCalls& calls, DWORD event);

class Announcer {
 public:
  enum class Route { none, notification, liveRegion };

  // With the system's calls.
  explicit Announcer(HWND edit);
  // With the calls given (a test's).
  Announcer(HWND edit, AnnouncingCalls calls);
  ~Announcer();
  Announcer(const Announcer&) = delete;
  Announcer& operator=(const Announcer&) = delete;

  // The route, chosen when first asked: at the first telling that someone
  // may hear, so that nothing is asked of UI Automation before.
  Route route();

  // Tells of the text just put, once, by the route there is, unless nobody
  // listens there.
  void announce(std::wstring_view text);

 private:
  void choose();

  HWND edit_;
  ScopedModule automation_;  // uiautomationcore.dll, where it is
  AnnouncingCalls calls_;
  ComPtr<IRawElementProviderSimple> provider_;
  Route route_ = Route::none;
  bool chosen_ = false;
};

}  // namespace jadwal::platform::win32
