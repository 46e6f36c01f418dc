/*
 * Tells accessibility clients of an edit's new text by one of two routes. announce() first asks
 * whether anyone may hear, and only then lets route() call choose(), which tries UI Automation's
 * notification and, failing that, the live-region mark. The choice is kept for the object's life,
 * and the destructor takes off the mark if that route was chosen.
 */
#include "platform/win32/announce.h"

#include <oleacc.h>

#include <string>

#include "platform/win32/procedure.h"

namespace jadwal::platform::win32 {

namespace {

// From UI Automation's headers of Windows 10 1709, which mingw-w64's lack.
constexpr int notificationKindActionCompleted = 2;
constexpr int notificationProcessingMostRecent = 3;
constexpr int liveSettingPolite = 1;
// LiveSetting_Property_GUID
constexpr GUID liveSettingProperty = {
    0xc12bcd8e,
    0x2a8e,
    0x4950,
    {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};

// Needs COM initialised on the calling thread: otherwise CoCreateInstance fails, this returns
// false, and choose() leaves the route at none.
bool markLiveByAnnotation(HWND edit, bool live) {
  ComPtr<IAccPropServices> annotation;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr,
                              CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(annotation.put()))))
    return false;
  if (!live)
    return SUCCEEDED(
        annotation->ClearHwndProps(edit, static_cast<DWORD>(OBJID_CLIENT),
                                   CHILDID_SELF, &liveSettingProperty, 1));
  VARIANT polite{};
  polite.vt = VT_I4;
  polite.lVal = liveSettingPolite;
  return SUCCEEDED(
      annotation->SetHwndProp(edit, static_cast<DWORD>(OBJID_CLIENT),
                              CHILDID_SELF, liveSettingProperty, polite));
}

// A BSTR for one call.
class ScopedBstr {
 public:
  // The allocation can fail and leave text_ null, so announce() checks get() before it passes the
  // string on; SysFreeString accepts null.
  explicit ScopedBstr(std::wstring_view text)
      : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~ScopedBstr() { SysFreeString(text_); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

}  // namespace

bool heard(const AnnouncingCalls& calls, DWORD event) {
  return !calls.eventHeard || calls.eventHeard(event);
}

// Members are destroyed in reverse order of declaration, so provider_ is released before
// automation_, the library that its functions come from.
Announcer::Announcer(HWND edit)
    : edit_(edit),
      automation_(LoadLibraryExW(L"uiautomationcore.dll", nullptr,
                                 LOAD_LIBRARY_SEARCH_SYSTEM32)) {
  calls_.hostProvider = procedure<AnnouncingCalls::HostProvider>(
      automation_.get(), "UiaHostProviderFromHwnd");
  calls_.raiseNotification = procedure<AnnouncingCalls::RaiseNotification>(
      automation_.get(), "UiaRaiseNotificationEvent");
  calls_.markLive = markLiveByAnnotation;
  calls_.eventHeard = IsWinEventHookInstalled;
  calls_.automationHeard = procedure<AnnouncingCalls::AutomationHeard>(
      automation_.get(), "UiaClientsAreListening");
}

Announcer::Announcer(HWND edit, AnnouncingCalls calls)
    : edit_(edit), calls_(calls) {}

Announcer::Route Announcer::route() {
  if (!chosen_) choose();
  return route_;
}

void Announcer::choose() {
  // Set before the attempts, so that a failure is final too: route_ stays none and later calls try
  // nothing again.
  chosen_ = true;
  if (calls_.hostProvider && calls_.raiseNotification &&
      SUCCEEDED(calls_.hostProvider(edit_, provider_.put())) && provider_) {
    route_ = Route::notification;
    return;
  }
  provider_.reset();
  if (calls_.markLive && calls_.markLive(edit_, true))
    route_ = Route::liveRegion;
}

Announcer::~Announcer() {
  // Only choose() sets liveRegion, and only after markLive has succeeded, so the pointer cannot be
  // null here.
  if (route_ == Route::liveRegion) calls_.markLive(edit_, false);
}

void Announcer::announce(std::wstring_view text) {
  const bool automationHeard =
      !calls_.automationHeard || calls_.automationHeard();
  const bool liveRegionHeard = heard(calls_, EVENT_OBJECT_LIVEREGIONCHANGED);
  if (!automationHeard && !liveRegionHeard) return;
  switch (route()) {
    case Route::notification: {
      // Listeners are checked again for the chosen route: if only the live-region event has one,
      // the notification route stays silent and does not switch to the other.
      if (!automationHeard) break;
      const ScopedBstr said(text);
      // Each result replaces the one before: only the newest is worth
      // hearing.
      const ScopedBstr activity(L"jadwal.result");
      if (said.get() && activity.get())
        calls_.raiseNotification(
            provider_.get(), notificationKindActionCompleted,
            notificationProcessingMostRecent, said.get(), activity.get());
      break;
    }
    case Route::liveRegion:
      if (!liveRegionHeard) break;
      NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, edit_, OBJID_CLIENT,
                     CHILDID_SELF);
      break;
    case Route::none:
      break;
  }
}

}  // namespace jadwal::platform::win32
