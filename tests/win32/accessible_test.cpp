// The form's MSAA objects, asked for in process as a client would: what they
// answer, that they are made once for as long as some client holds them and
// all released once the last one lets go, that one put tells clients of the
// new value once, also where the system's edit tells of it itself (as
// Windows' does, and Wine's does not), that each put is news for a reader
// whose focus is elsewhere once, by the one route the system offers, and
// that an object held past the window's end answers that it is gone.
// windows.h before the headers that build on it.
#include <windows.h>
//
#include <commctrl.h>
#include <oleacc.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/layout.h"
#include "platform/win32/announce.h"
#include "platform/win32/form_window.h"
#include "platform/win32/picture.h"
#include "platform/win32/scoped.h"
#include "resources/resource_ids.h"
#include "tests/win32/expect.h"
#include "window/form1.h"
#include "window/project.h"

namespace {

using namespace jadwal;
using platform::win32::ComPtr;
using platform::win32::FormWindow;

// The window on its surface, and the Form that its handlers are given.
struct BuiltForm {
  BuiltForm(HINSTANCE instance, ATOM windowClass,
            platform::win32::PictureDecoding& picture)
      : window(instance, windowClass, picture),
        bound(window::project, window) {}
  HWND handle() const { return window.handle(); }
  const platform::win32::FormAccessibility* accessibility() const {
    return window.accessibility();
  }
  platform::win32::FormAccessibility* accessibility() {
    return window.accessibility();
  }
  platform::TextBox& textBox(std::string_view control) {
    return bound.textBox(control);
  }

  // Members are built in declaration order and destroyed in reverse, so the window must stay above
  // the bound form: bound is constructed from it and must not outlive it.
  FormWindow window;
  platform::SurfaceForm bound;
};

using test::expect;

// The variant in which MSAA takes a child id: VT_I4 with the number in lVal. It owns nothing, so
// callers pass it as a temporary and never clear it. CHILDID_SELF, which is 0, names the object
// itself and not one of its children.
VARIANT childId(LONG id) {
  VARIANT v{};
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Returns an empty string both when the call fails and when it succeeds without a name, so a
// comparison with the expected name fails instead of reading a null pointer. The text is copied
// before the BSTR is freed, and SysFreeString accepts null. The cast holds because wchar_t is 16
// bits wide on Windows.
std::u16string nameOf(IAccessible* object, LONG id) {
  BSTR name = nullptr;
  const HRESULT result = object->get_accName(childId(id), &name);
  std::u16string text =
      SUCCEEDED(result) && name ? reinterpret_cast<const char16_t*>(name) : u"";
  SysFreeString(name);
  return text;
}

std::u16string descriptionOf(IAccessible* object) {
  BSTR description = nullptr;
  const HRESULT result =
      object->get_accDescription(childId(CHILDID_SELF), &description);
  std::u16string text = SUCCEEDED(result) && description
                            ? reinterpret_cast<const char16_t*>(description)
                            : u"";
  SysFreeString(description);
  return text;
}

// Cuts each UTF-16 unit down to one char, which keeps ASCII text only. That is enough for the
// failure messages it is used in; comparisons are made on the wide text.
std::string narrow(std::u16string_view text) {
  return std::string(text.begin(), text.end());
}

// Walks the form's direct children in z-order and returns the first whose class matches without
// regard to case and whose text matches exactly, or null. The callers find the result box as the
// edit with empty text, so this works only while the box is empty: each series of puts through the
// form must end with an empty one, or the next lookup finds nothing.
HWND childWindow(HWND form, std::u16string_view text, const wchar_t* kind) {
  for (HWND child = GetWindow(form, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (lstrcmpiW(className, kind) != 0) continue;
    wchar_t caption[64] = {};
    GetWindowTextW(child, caption, 64);
    if (std::u16string(reinterpret_cast<const char16_t*>(caption)) == text)
      return child;
  }
  return nullptr;
}

// The HRESULT is dropped, so a caller learns of a failure from the pointer and has to test it
// before use.
void askClientObject(HWND window, ComPtr<IAccessible>& object) {
  AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                             IID_IAccessible,
                             reinterpret_cast<void**>(object.put()));
}

// The labels' places on screen at a DPI, as the form draws them.
void expectLabelPlaces(IAccessible* root, HWND form, int dpi) {
  // accLocation answers in screen coordinates while the layout's rectangles count from the client
  // area's corner, so the corner's place on screen is added to each expected left and top.
  POINT origin{0, 0};
  ClientToScreen(form, &origin);
  // Child ids start at 1 and entry 0 of form1Controls is the picture, so for the two labels the id
  // serves as the array index without an offset.
  for (LONG id : {1L, 2L}) {
    const auto& label = window::form1Controls[static_cast<std::size_t>(id)];
    const platform::PixelRect want = platform::toPixels(label.rect, dpi);
    LONG left = 0, top = 0, width = 0, height = 0;
    root->accLocation(&left, &top, &width, &height, childId(id));
    expect(left == origin.x + want.left && top == origin.y + want.top &&
               width == want.width && height == want.height,
           std::string(label.name) + " at " + std::to_string(left) + "," +
               std::to_string(top) + " " + std::to_string(width) + "x" +
               std::to_string(height) + " at " + std::to_string(dpi) + " dpi");
    // The centre of the place just reported must lead back to the same label, as a plain child id
    // and not as an object. Should an object come back after all, VariantClear releases it.
    VARIANT hit{};
    root->accHitTest(left + width / 2, top + height / 2, &hit);
    expect(hit.vt == VT_I4 && hit.lVal == id,
           std::string("a hit test in ") + std::string(label.name));
    VariantClear(&hit);
  }
}

// What Windows does when the window reaches a monitor of another density.
void moveToDpi(HWND form, int dpi) {
  RECT window;
  GetWindowRect(form, &window);
  RECT client;
  GetClientRect(form, &client);
  // The client rectangle starts at 0, so window.right - client.right is the left edge plus the
  // frame's width. With a window from 100 to 516 and a client width of 400, that is 116; a client
  // width of 800 at the new DPI then gives a right edge of 916, the frame's 16 pixels being kept.
  RECT suggested{window.left, window.top,
                 window.right - client.right +
                     platform::toPixels(window::Form1.clientWidth, dpi),
                 window.bottom - client.bottom +
                     platform::toPixels(window::Form1.clientHeight, dpi)};
  // Sent and not posted, so the form has handled the change by the time this returns and the
  // caller can measure at once. It also keeps the suggested rectangle, a local of this function,
  // alive for as long as the handler reads it.
  SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
}

// Plays a client that takes every object, checks the count of live ones at each stage, then lets
// go of them all. The first check wants a count of zero, so nothing may hold one of the form's
// objects when this is called.
void readEverything(BuiltForm& form) {
  const HWND handle = form.handle();
  const platform::win32::FormAccessibility& made = *form.accessibility();
  expect(made.liveObjects() == 0, "objects before any client asked");

  ComPtr<IAccessible> root;
  askClientObject(handle, root);
  expect(static_cast<bool>(root), "the form's client object");
  if (!root) return;
  expect(made.liveObjects() == 1, "one object for the form");
  {
    // COM promises a stable address only for an object's IUnknown, so identity is tested on those
    // two pointers and not on the IAccessible ones. The inner block drops the extra references
    // before the counting goes on.
    ComPtr<IAccessible> again;
    askClientObject(handle, again);
    ComPtr<IUnknown> first, second;
    root->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(first.put()));
    again->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(second.put()));
    expect(first.get() == second.get(), "the same object when asked again");
  }

  LONG count = 0;
  root->get_accChildCount(&count);
  expect(count == 13, "13 children, not " + std::to_string(count));
  // Value-initialised variants are VT_EMPTY, so clearing all 13 at the end is harmless even for
  // entries that AccessibleChildren did not fill.
  std::vector<VARIANT> children(13);
  LONG obtained = 0;
  AccessibleChildren(root.get(), 0, 13, children.data(), &obtained);
  expect(obtained == 13, "13 children obtained");
  // The labels are simple elements with no object of their own: the form's object answers for them
  // when given their id. Their variants therefore hold the id itself, and child id 1 lies at index
  // 0.
  for (LONG id : {1L, 2L}) {
    VARIANT role{}, state{};
    root->get_accRole(childId(id), &role);
    root->get_accState(childId(id), &state);
    expect(children[static_cast<std::size_t>(id - 1)].vt == VT_I4 &&
               role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_STATICTEXT &&
               state.vt == VT_I4 && state.lVal == STATE_SYSTEM_READONLY,
           "label " + std::to_string(id) + " is read-only static text");
  }
  expect(nameOf(root.get(), 1) == window::form1Controls[1].caption,
         "the heading's name");
  // Indexes 2 to 12 are children 3 to 13, so 11 of the 13 are objects. Only three of those add to
  // the form's count, which with the form's own object makes the 4 expected below; the other eight
  // are not counted there.
  for (std::size_t i = 2; i < children.size(); ++i)
    expect(children[i].vt == VT_DISPATCH,
           "child " + std::to_string(i + 1) + " is an object of its own");
  // The result box and the two second-slot buttons are the program's.
  expect(made.liveObjects() == 4, "4 objects once all are read, not " +
                                      std::to_string(made.liveObjects()));

  // The box's object is already held through the children array, so asking its window for it must
  // lead to that same one and leave the count at 4.
  ComPtr<IAccessible> box;
  askClientObject(childWindow(handle, u"", L"edit"), box);
  expect(box && nameOf(box.get(), CHILDID_SELF) == u"Hasil",
         "the result box's name, from its window");
  expect(made.liveObjects() == 4, "the result box's object made once");
  // Both described buttons carry the same name, so the description is what tells them apart for a
  // listener. Children without one are skipped, and the final count catches a description that is
  // missing or one too many.
  int described = 0;
  for (VARIANT& child : children) {
    if (child.vt != VT_DISPATCH) continue;
    ComPtr<IAccessible> object;
    child.pdispVal->QueryInterface(IID_IAccessible,
                                   reinterpret_cast<void**>(object.put()));
    const std::u16string description = descriptionOf(object.get());
    if (description.empty()) continue;
    ++described;
    expect(nameOf(object.get(), CHILDID_SELF) == u"Jam ke 2",
           "the button described " + narrow(description) + " is named " +
               narrow(nameOf(object.get(), CHILDID_SELF)));
  }
  expect(described == 2, "two buttons described");
  expect(descriptionOf(root.get()) == platform::labelsText(window::Form1),
         "the form is described by its labels: " +
             narrow(descriptionOf(root.get())));

  // The root obtained before the move is asked again after it, so it has to answer from the
  // current layout and not from places remembered at the first DPI. The last move puts the form
  // back as the later tests expect to find it.
  const int dpi = platform::win32::DpiFunctions().of(handle);
  expectLabelPlaces(root.get(), handle, dpi);
  moveToDpi(handle, dpi * 2);
  expectLabelPlaces(root.get(), handle, dpi * 2);
  moveToDpi(handle, dpi);

  // Three holders have to let go before the count can reach zero: the variants, which own a
  // reference for each object, the box and the root. One left out would look like a leak in the
  // form.
  for (VARIANT& child : children) VariantClear(&child);
  box.reset();
  root.reset();
  expect(made.liveObjects() == 0, "objects left once every client let go: " +
                                      std::to_string(made.liveObjects()));
}

using platform::win32::Announcer;
using platform::win32::AnnouncingCalls;
using Route = Announcer::Route;

// Whether a client listens, as the test says: the system's answer stands in
// for what readers run.
BOOL WINAPI someoneHears(DWORD) { return TRUE; }
BOOL WINAPI nobodyHears(DWORD) { return FALSE; }
BOOL WINAPI automationListens() { return TRUE; }
BOOL WINAPI noAutomationClient() { return FALSE; }

// Counts value changes of the window that carries the count, inside the
// call that raises them.
constexpr wchar_t countProperty[] = L"jadwal.test.valueChanges";

void CALLBACK countValueChange(HWINEVENTHOOK, DWORD, HWND window, LONG object,
                               LONG child, DWORD, DWORD) {
  if (object != OBJID_CLIENT || child != CHILDID_SELF) return;
  // GetPropW returns null for a window without the property, so the count is kept one higher than
  // the number of events. Zero then means that nobody is counting on this window, and the event is
  // ignored.
  const auto seen = reinterpret_cast<INT_PTR>(GetPropW(window, countProperty));
  if (!seen) return;
  SetPropW(window, countProperty, reinterpret_cast<HANDLE>(seen + 1));
}

// Raises the value change on WM_SETTEXT itself, as Windows' own edit does.
LRESULT CALLBACK editThatTells(HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam, UINT_PTR, DWORD_PTR) {
  // The edit handles the message first, so its new text is already in place when the event is
  // raised, and a client that reads the value from inside the event gets the new one.
  const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
  if (message == WM_SETTEXT)
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT,
                   CHILDID_SELF);
  return result;
}

// The property starts at 1 and each event adds 1, so four events leave 5 and the result is 4. The
// second dua checks that a put of unchanged text is told as well. The empty text comes last so
// that childWindow can find the box again. RemovePropW hands back the count and ends the counting
// in one step.
int valueChangesOfPuts(BuiltForm& form, HWND edit) {
  SetPropW(edit, countProperty, reinterpret_cast<HANDLE>(1));
  const std::u16string_view texts[] = {u"satu", u"dua", u"dua", u""};
  for (std::u16string_view text : texts)
    form.textBox(window::resultBox).putText(text);
  const auto seen = reinterpret_cast<INT_PTR>(RemovePropW(edit, countProperty));
  return static_cast<int>(seen - 1);
}

void tellsEachPutOnce(BuiltForm& form) {
  const HWND edit = childWindow(form.handle(), u"", L"edit");
  // An in-context hook runs its callback inside the call that raises the event, so the counts are
  // complete as soon as a put returns, with no message loop to pump. The process and thread ids
  // keep out events from elsewhere.
  const HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE,
      GetModuleHandleW(nullptr), countValueChange, GetCurrentProcessId(),
      GetCurrentThreadId(), WINEVENT_INCONTEXT);
  expect(hook != nullptr, "an in-context hook");
  // The system's own answer first: this test's hook listens.
  int seen = valueChangesOfPuts(form, edit);
  expect(seen == 4, "4 puts told " + std::to_string(seen) + " times");
  struct Case {
    const char* what;
    bool editTells;
    AnnouncingCalls::EventHeard heard;
    // Value changes expected for the four puts together. An edit that tells of itself while
    // someone listens still has 4 and not 8, because the form must not add its own event to the
    // edit's.
    int told;
  };
  const Case cases[] = {
      {"Wine's edit", false, someoneHears, 4},
      {"an edit that tells itself, as Windows' does", true, someoneHears, 4},
      // Nobody listening, the program raises nothing; the edit still may.
      {"Wine's edit, nobody listening", false, nobodyHears, 0},
      {"an edit that tells itself, nobody listening", true, nobodyHears, 4},
  };
  platform::win32::FormAccessibility& accessibility = *form.accessibility();
  for (const Case& c : cases) {
    // Only eventHeard is set, so no route for announcements is offered and the value changes are
    // tested by themselves.
    accessibility.tellWith(AnnouncingCalls{.eventHeard = c.heard});
    if (c.editTells) SetWindowSubclass(edit, editThatTells, 1, 0);
    seen = valueChangesOfPuts(form, edit);
    // The subclass has to go before the next case, which may stand for an edit that stays silent;
    // left in place, it would go on raising events there.
    if (c.editTells) RemoveWindowSubclass(edit, editThatTells, 1);
    expect(seen == c.told, std::string(c.what) + ": 4 puts told " +
                               std::to_string(seen) + " times, not " +
                               std::to_string(c.told));
  }
  accessibility.tellWith(std::nullopt);
  UnhookWinEvent(hook);
}

// A screen reader's news of each put, by each route the system may offer,
// with a test's calls standing in for UI Automation and the annotation.
struct Heard {
  int providers = 0;
  int notifications = 0;
  std::wstring last;
  int marks = 0;
  int unmarks = 0;
};
Heard heard;

// Stands in for the provider that UI Automation would supply. Release only counts and never
// deletes, as the one instance is a global; the tests read the count afterwards to see whether
// each reference taken was given back.
class FakeProvider final : public IRawElementProviderSimple {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id != IID_IUnknown && id != IID_IRawElementProviderSimple) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE
  get_HostRawElementProvider(IRawElementProviderSimple**) override {
    return E_NOTIMPL;
  }
  // Starts at 0 and not at 1, since the global itself holds no reference. Zero after a test
  // therefore means that AddRef and Release were called equally often.
  ULONG references = 0;
};
FakeProvider provider;

HRESULT WINAPI hostProvider(HWND, IRawElementProviderSimple** out) {
  ++heard.providers;
  // An interface pointer returned through an out parameter carries a reference that the receiver
  // must release; without this AddRef, the receiver's Release would take the count below zero.
  provider.AddRef();
  *out = &provider;
  return S_OK;
}
HRESULT WINAPI noHostProvider(HWND, IRawElementProviderSimple** out) {
  // The asking is counted even though it fails: the case that uses this expects 1 after four puts,
  // so a refusal must be remembered and not tried again at each put.
  ++heard.providers;
  *out = nullptr;
  return E_NOTIMPL;
}
HRESULT WINAPI raiseNotification(IRawElementProviderSimple* from, int, int,
                                 BSTR text, BSTR) {
  // A notification counts only when it comes from the provider handed out above. The text is
  // recorded in either case, by the BSTR's own length and not up to the first null.
  if (from == &provider) ++heard.notifications;
  heard.last.assign(text, SysStringLen(text));
  return S_OK;
}
bool markLive(HWND, bool live) {
  // The conditional yields the chosen counter itself and not a copy, so the increment reaches
  // marks when live is true and unmarks when it is false.
  ++(live ? heard.marks : heard.unmarks);
  return true;
}

constexpr wchar_t liveProperty[] = L"jadwal.test.liveRegionChanges";

void CALLBACK countLiveRegionChange(HWINEVENTHOOK, DWORD, HWND window,
                                    LONG object, LONG child, DWORD, DWORD) {
  if (object != OBJID_CLIENT || child != CHILDID_SELF) return;
  const auto seen = reinterpret_cast<INT_PTR>(GetPropW(window, liveProperty));
  if (seen) SetPropW(window, liveProperty, reinterpret_cast<HANDLE>(seen + 1));
}

// Ends the count and returns it less the starting 1. Called without the property having been set
// again, it would return -1, so every use needs a fresh SetPropW before it.
int liveRegionChangesSince(HWND edit) {
  return static_cast<int>(
             reinterpret_cast<INT_PTR>(RemovePropW(edit, liveProperty))) -
         1;
}

// Tests the announcer first by itself, over each mix of routes and listeners, then as the form
// drives it through putText. The edit is looked up while still empty, and the first half leaves
// its text alone because the announcer is handed the texts directly.
void announcesEachPutOnce(BuiltForm& form) {
  const HWND edit = childWindow(form.handle(), u"", L"edit");
  const HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED,
      GetModuleHandleW(nullptr), countLiveRegionChange, GetCurrentProcessId(),
      GetCurrentThreadId(), WINEVENT_INCONTEXT);
  expect(hook != nullptr, "an in-context hook for live regions");
  // Who listens: WinEvent clients (a reader over MSAA, and UI Automation's
  // own bridge), UI Automation's clients.
  struct Case {
    const char* what;
    AnnouncingCalls calls;
    Route route;    // when asked, after the puts
    int providers;  // asked of UI Automation before that
    int notifications;
    int liveRegionEvents;
    int marks;
  };
  // The two questions about listeners are left unset here. The case that uses this as it stands
  // expects all four notifications, so a question that cannot be asked counts as someone
  // listening.
  const AnnouncingCalls everyRoute{.hostProvider = hostProvider,
                                   .raiseNotification = raiseNotification,
                                   .markLive = markLive};
  // Takes the calls by value, so each case gets its own copy with its listeners filled in and
  // everyRoute stays as it was for the next.
  const auto listened = [](AnnouncingCalls calls,
                           AnnouncingCalls::EventHeard events,
                           AnnouncingCalls::AutomationHeard automation) {
    calls.eventHeard = events;
    calls.automationHeard = automation;
    return calls;
  };
  AnnouncingCalls withoutProvider = everyRoute;
  withoutProvider.hostProvider = noHostProvider;
  const AnnouncingCalls liveRegionOnly{.markLive = markLive};
  const Case cases[] = {
      {"UI Automation's notification",
       listened(everyRoute, someoneHears, automationListens),
       Route::notification, 1, 4, 0, 0},
      {"no notification without a provider",
       listened(withoutProvider, someoneHears, automationListens),
       Route::liveRegion, 1, 0, 4, 1},
      {"the live region alone",
       listened(liveRegionOnly, someoneHears, automationListens),
       Route::liveRegion, 0, 0, 4, 1},
      {"nothing offered", listened({}, someoneHears, automationListens),
       Route::none, 0, 0, 0, 0},
      {"no listening to ask of the system", everyRoute, Route::notification, 1,
       4, 0, 0},
      // Each route told only where its clients listen.
      {"UI Automation's clients alone",
       listened(everyRoute, nobodyHears, automationListens),
       Route::notification, 1, 4, 0, 0},
      {"WinEvent clients alone, on UI Automation's route",
       listened(everyRoute, someoneHears, noAutomationClient),
       Route::notification, 1, 0, 0, 0},
      {"UI Automation's clients alone, on the live region's route",
       listened(liveRegionOnly, nobodyHears, automationListens),
       Route::liveRegion, 0, 0, 0, 1},
      // Nobody: not a call to UI Automation or the annotation, no event.
      {"nobody listening",
       listened(everyRoute, nobodyHears, noAutomationClient),
       Route::notification, 0, 0, 0, 0},
  };
  const std::wstring_view texts[] = {L"satu", L"dua", L"dua", L"tiga"};
  for (const Case& c : cases) {
    heard = {};
    SetPropW(edit, liveProperty, reinterpret_cast<HANDLE>(1));
    {
      // The inner block ends the announcer's life before the unmarkings are checked, since taking
      // back the live mark is the work of its destructor. The counts of the puts are read inside
      // the block, before that happens.
      Announcer announcer(edit, c.calls);
      for (std::wstring_view text : texts) announcer.announce(text);
      const int live = liveRegionChangesSince(edit);
      expect(heard.providers == c.providers,
             std::string(c.what) + ": UI Automation asked for " +
                 std::to_string(heard.providers) + " providers");
      expect(heard.notifications == c.notifications &&
                 (c.notifications == 0 || heard.last == L"tiga"),
             std::string(c.what) + ": 4 puts, " +
                 std::to_string(heard.notifications) + " notifications");
      expect(live == c.liveRegionEvents, std::string(c.what) + ": 4 puts, " +
                                             std::to_string(live) +
                                             " live-region events");
      expect(heard.marks == c.marks, std::string(c.what) + ": marked live " +
                                         std::to_string(heard.marks) +
                                         " times");
      // Asked last because the question itself makes the announcer settle on a route. With nobody
      // listening, zero providers are expected from the puts and yet the route is notification,
      // which needs a provider: asked earlier, it would spoil the provider count.
      expect(announcer.route() == c.route,
             std::string(c.what) + ": another route");
    }
    // Whatever was marked live has to be unmarked exactly once, also where only UI Automation's
    // clients listened and no event was raised. On the other routes nothing was marked, so nothing
    // may be unmarked.
    const bool lives = c.route == Route::liveRegion && c.calls.markLive;
    expect(heard.unmarks == (lives ? 1 : 0),
           std::string(c.what) + ": unmarked " + std::to_string(heard.unmarks) +
               " times");
  }
  expect(provider.references == 0, "the provider released");

  // Through the form's puts: the system's own, where Wine 8 offers neither
  // route, and where it offers one, each put is told by it once; then the
  // test's, with nobody listening (nothing asked, nothing raised) and with
  // someone.
  platform::win32::FormAccessibility& accessibility = *form.accessibility();
  // A temporary announcer is asked which route this system offers and is gone before the puts, so
  // it takes no part in what they raise.
  const Route system = Announcer(edit).route();
  SetPropW(edit, liveProperty, reinterpret_cast<HANDLE>(1));
  for (std::u16string_view text : {u"satu", u""})
    form.textBox(window::resultBox).putText(text);
  int live = liveRegionChangesSince(edit);
  // The hook above counts as a listener, so on the live region's route both puts must raise an
  // event; on the other routes there must be none.
  expect(live == (system == Route::liveRegion ? 2 : 0),
         "2 puts through the form, " + std::to_string(live) +
             " live-region events");
  struct FormCase {
    const char* what;
    AnnouncingCalls calls;
    int notifications;
  };
  const FormCase formCases[] = {
      {"nobody listening",
       listened(everyRoute, nobodyHears, noAutomationClient), 0},
      {"a reader listening",
       listened(everyRoute, someoneHears, automationListens), 2},
  };
  for (const FormCase& c : formCases) {
    heard = {};
    accessibility.tellWith(c.calls);
    SetPropW(edit, liveProperty, reinterpret_cast<HANDLE>(1));
    for (std::u16string_view text : {u"satu", u""})
      form.textBox(window::resultBox).putText(text);
    live = liveRegionChangesSince(edit);
    expect(heard.notifications == c.notifications && live == 0,
           std::string(c.what) + ": 2 puts through the form, " +
               std::to_string(heard.notifications) + " notifications, " +
               std::to_string(live) + " live-region events");
    // Two puts share a single request for a provider, so 2 notifications go with 1 provider. With
    // nobody listening both are 0. The annotation is never touched, as these cases take the
    // notification route.
    expect(heard.providers == (c.notifications ? 1 : 0) && heard.marks == 0,
           std::string(c.what) + ": UI Automation asked for " +
               std::to_string(heard.providers) + " providers, marked live " +
               std::to_string(heard.marks) + " times");
  }
  accessibility.tellWith(std::nullopt);
  expect(provider.references == 0, "the provider released by the form");
  UnhookWinEvent(hook);
}

// Has to run last, as it destroys the window that the other tests work on. The pointers are raw
// and not ComPtr because the value that Release returns is itself checked at the end.
void cutOffWithTheWindow(BuiltForm& form) {
  const HWND edit = childWindow(form.handle(), u"", L"edit");
  IAccessible* root = nullptr;
  IAccessible* box = nullptr;
  AccessibleObjectFromWindow(form.handle(), static_cast<DWORD>(OBJID_CLIENT),
                             IID_IAccessible, reinterpret_cast<void**>(&root));
  AccessibleObjectFromWindow(edit, static_cast<DWORD>(OBJID_CLIENT),
                             IID_IAccessible, reinterpret_cast<void**>(&box));
  expect(root && box, "objects to hold past the window's end");
  if (!root || !box) return;
  // Ends the window while the BuiltForm around it lives on, so the form can still be asked for its
  // accessibility, which must now be null.
  DestroyWindow(form.handle());
  expect(form.accessibility() == nullptr, "nothing left of the window");
  LONG count = 0;
  expect(root->get_accChildCount(&count) == RPC_E_DISCONNECTED,
         "the form's object, held past its end, answers that it is gone");
  BSTR name = nullptr;
  expect(box->get_accName(childId(CHILDID_SELF), &name) == RPC_E_DISCONNECTED,
         "the result box's object, held past its end, answers that it is "
         "gone");
  // A result of 0 means that this client held the last reference: the window's end cut the object
  // off and left no other reference to it behind.
  expect(root->Release() == 0, "the form's object released by its client");
  expect(box->Release() == 0, "the result box's object released by its client");
}

}  // namespace

// The scopes set the order of teardown: the form goes first, then the picture it draws with, then
// the window class, and COM last, as the form's objects need it until they are released. Without a
// window the exit code is 2, apart from the verdict of the checks.
int main() {
  const platform::win32::ScopedComInit com;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = FormWindow::windowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"jadwal.AccessibleTest";
  const platform::win32::ScopedWindowClass registered(windowClass);
  {
    platform::win32::PictureDecoding picture(instance, JADWAL_IDR_BACKGROUND);
    BuiltForm form(instance, registered.atom(), picture);
    if (!form.handle()) {
      std::fprintf(stderr, "FAILED: no window\n");
      return 2;
    }
    // The order matters at both ends: the first test needs a form whose objects nobody has asked
    // for yet, and the last one destroys the window.
    readEverything(form);
    tellsEachPutOnce(form);
    announcesEachPutOnce(form);
    cutOffWithTheWindow(form);
  }
  return expect.verdict();
}
