// What a screen reader gets from the form on Win32 (MSAA): the form's own
// client object, which adds the painted labels to the child windows in
// reading order, small wrappers that name or describe the child windows the
// description says more about, and for each text put into a text box one
// value-change event and the news for readers whose focus is elsewhere
// (announce.h). The form is described by its labels.
//
// The objects are made when a client first asks and live as long as some
// client holds them; while one does, the same object is handed out again.
// When the form goes, every object still held is cut off from it and from
// its clients.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/description.h"
#include "platform/win32/announce.h"
#include "platform/win32/scoped.h"

namespace jadwal::platform::win32 {

// A control as a screen reader reads it.
struct ReadableControl {
  const ControlDescription* description;
  HWND window;  // null for a label, which the form paints
};

class FormAccessible;
class ChildAccessible;

class FormAccessibility {
 public:
  // `controls` in reading order; `description`, the form's; `dpi` is the
  // form's current, read on every question about where a label is.
  FormAccessibility(HWND form, std::vector<ReadableControl> controls,
                    std::u16string description, const int& dpi);
  ~FormAccessibility();
  FormAccessibility(const FormAccessibility&) = delete;
  FormAccessibility& operator=(const FormAccessibility&) = delete;

  // The answer to the form's WM_GETOBJECT, or 0 for what the system answers.
  LRESULT objectOfForm(WPARAM wParam, LPARAM lParam);

  // The objects that clients still hold.
  std::size_t liveObjects() const;

  // Sets the text of an edit of the form's; an accessibility client then hears
  // of the new value exactly once, from the system's edit where it tells
  // (Windows' does, in SetWindowTextW), else from here (Wine's does not). An
  // in-context WinEvent hook, set for the first put that a client may hear,
  // tells the two apart: it is called inside the NotifyWinEvent that raises
  // the event. Where the hook could not be set, nothing is raised here: at
  // worst silence, never a second telling. While no client may hear, a put
  // costs the text alone: no hook, no event, nothing asked of UI Automation.
  bool putText(HWND edit, const wchar_t* text);

  // Tells with a test's calls in place of the system's (none: the system's
  // again), and forgets what it learnt of the edits.
  void tellWith(const std::optional<AnnouncingCalls>& calls);

 private:
  friend class FormAccessible;
  friend class ChildAccessible;

  // A child window that this watches: its text changes, or what it says.
  struct Watched {
    FormAccessibility* owner;
    const ReadableControl* control;
    ChildAccessible* live = nullptr;  // held by clients, not by this
    bool putting = false;
    bool systemNotified = false;
    // Whether the system's edit tells of a new value itself, once learnt.
    enum class Teller { unknown, system, form } teller = Teller::unknown;
    std::unique_ptr<Announcer> announcer{};  // a text box's, from its first put
  };

  static LRESULT CALLBACK childProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR watched);
  static void CALLBACK onValueChange(HWINEVENTHOOK hook, DWORD event,
                                     HWND window, LONG object, LONG child,
                                     DWORD thread, DWORD time);
  static Watched* watchedOf(HWND window);
  // Puts the text with the hook set, and learns who tells of it.
  static bool putLearning(Watched& watched, const wchar_t* text);
  std::unique_ptr<Announcer> makeAnnouncer(HWND edit) const;

  // A new reference to the object of a child window, ours or the system's.
  HRESULT objectOfChild(HWND window, IDispatch** object);
  HRESULT objectOfWatched(Watched& watched, REFIID interfaceId, void** object);

  void forget(const FormAccessible* root);
  void forget(const ChildAccessible* child);

  HWND form_;
  std::vector<ReadableControl> controls_;
  std::u16string description_;
  const int& dpi_;
  std::vector<Watched> watched_;    // fixed once built: the subclasses point in
  FormAccessible* root_ = nullptr;  // held by clients, not by this
  std::optional<AnnouncingCalls> testCalls_;
};

}  // namespace jadwal::platform::win32
