/*
 * Gives accessibility clients (MSAA) an object for a form and for those child windows whose
 * description has a name or description of its own. Requests reach objectOfForm or the childProc
 * subclass; the objects made there wrap the system's standard one. Clients' references keep them
 * alive: root_ and Watched::live are bare pointers, cleared through forget when an object dies and
 * used by the form's destructor to cut off what is still held. Separately, putText sets an edit's
 * text, learns whether the system raises the value change itself, raises it if not, and passes a
 * text box's text to its announcer.
 */
#include "platform/win32/accessible.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/layout.h"

namespace jadwal::platform::win32 {

namespace {

// What every object answers once its form is gone.
constexpr HRESULT disconnected = RPC_E_DISCONNECTED;

// Together with childProc this identifies the subclass: setting, looking up and removing it must
// use the same pair, or watchedOf finds nothing.
constexpr UINT_PTR subclassId = 1;

// OBJID_CLIENT is negative (0xFFFFFFFC, that is -4). In a 64-bit LPARAM it may arrive as
// 0x00000000FFFFFFFC or sign-extended; cutting it to 32 bits first makes both compare equal to -4.
bool isClientObject(LPARAM lParam) {
  // The object id comes as a DWORD, whatever the size of LPARAM.
  return static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT;
}

// Decides whether a child window gets a ChildAccessible or keeps the system's object. childProc
// and objectOfChild both ask here, so that a client gets the same kind of object whichever way it
// comes.
bool saysMore(const ControlDescription& control) {
  return !control.accessibleName.empty() ||
         !control.accessibleDescription.empty();
}

// The caller owns the string and frees it. The length is passed, so the view needs no terminator,
// and an empty view still gives an allocated, empty BSTR, unlike noText's null.
HRESULT toBstr(std::u16string_view text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                           static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The answer "this has none": an empty string.
HRESULT noText(BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // S_FALSE is a success code: FAILED is false for it, and a null BSTR counts as an empty string.
  return S_FALSE;
}

// Fills a pure out parameter: whatever `out` held is overwritten, not cleared, so it must not own
// anything on entry.
HRESULT number(LONG value, VARIANT* out) {
  if (!out) return E_POINTER;
  out->vt = VT_I4;
  out->lVal = value;
  return S_OK;
}

// The id by which an object is asked about itself rather than about one of its children.
VARIANT self() {
  VARIANT id{};
  id.vt = VT_I4;
  id.lVal = CHILDID_SELF;
  return id;
}

}  // namespace

// What the form's and the children's objects share: COM's bookkeeping, the
// system's standard object of their window, to which everything they do not
// answer themselves goes, and being cut off when the form goes. Used on the
// window's own thread only (the apartment's): the count needs no atomics.
class AccessibleObject : public IAccessible, public IOleWindow {
 public:
  // An object is its address and its count: a copy would carry a count that no client's references
  // match, and the owner would not know of it.
  AccessibleObject(const AccessibleObject&) = delete;
  AccessibleObject& operator=(const AccessibleObject&) = delete;

  // Cuts the object off: from now on it answers only that it is gone.
  void disconnect() {
    // Both must go: the overrides in the derived classes test owner_, the forwarding methods below
    // test standard_. With owner_ null the destructor also skips forget, so the object may outlive
    // the form.
    owner_ = nullptr;
    standard_.reset();
  }

  // IUnknown is answered through the IAccessible base, the same pointer each time, because COM
  // compares objects by their IUnknown. The cast matters: the two bases lie at different addresses
  // within the object.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
    } else if (id == IID_IOleWindow) {
      *object = static_cast<IOleWindow*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    // The reference counted here is the caller's, who releases it.
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Copied to a local because the member is gone once the object has deleted itself.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // Clients call IAccessible directly; there is no type library to offer.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID,
                                          DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*,
                                   VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // What WindowFromAccessibleObject asks: the window that raises the
  // object's events.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = window_;
    // The handle is written even after the cut, but the result then tells the client not to rely
    // on it.
    return owner_ ? S_OK : disconnected;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override {
    return E_NOTIMPL;
  }

  // From here on the methods pass the question on unchanged, child id included, or answer that the
  // form is gone. A ChildAccessible replaces two of them; a FormAccessible most, because the
  // standard object knows nothing of its labels or its numbering.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_ ? standard_->get_accParent(parent) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_ ? standard_->get_accChildCount(count) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id,
                                         IDispatch** child) override {
    return standard_ ? standard_->get_accChild(id, child) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
    return standard_ ? standard_->get_accName(id, name) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
    return standard_ ? standard_->get_accValue(id, value) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id,
                                               BSTR* description) override {
    return standard_ ? standard_->get_accDescription(id, description)
                     : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
    return standard_ ? standard_->get_accRole(id, role) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
    return standard_ ? standard_->get_accState(id, state) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* help) override {
    return standard_ ? standard_->get_accHelp(id, help) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id,
                                             LONG* topic) override {
    return standard_ ? standard_->get_accHelpTopic(file, id, topic)
                     : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id,
                                                    BSTR* shortcut) override {
    return standard_ ? standard_->get_accKeyboardShortcut(id, shortcut)
                     : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return standard_ ? standard_->get_accFocus(focus) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_ ? standard_->get_accSelection(selection) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id,
                                                 BSTR* action) override {
    return standard_ ? standard_->get_accDefaultAction(id, action)
                     : disconnected;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT id) override {
    return standard_ ? standard_->accSelect(flags, id) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width,
                                        LONG* height, VARIANT id) override {
    return standard_ ? standard_->accLocation(left, top, width, height, id)
                     : disconnected;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start,
                                        VARIANT* end) override {
    return standard_ ? standard_->accNavigate(direction, start, end)
                     : disconnected;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    return standard_ ? standard_->accHitTest(x, y, hit) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
    return standard_ ? standard_->accDoDefaultAction(id) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT id, BSTR name) override {
    return standard_ ? standard_->put_accName(id, name) : disconnected;
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT id, BSTR value) override {
    return standard_ ? standard_->put_accValue(id, value) : disconnected;
  }

 protected:
  // Takes over the reference in `standard`; the object starts with one
  // reference, its maker's.
  AccessibleObject(FormAccessibility& owner, HWND window, IAccessible* standard)
      : owner_(&owner), window_(window) {
    *standard_.put() = standard;
  }
  // Protected, so that an object ends through Release and not by a delete from outside. The
  // derived destructors call forget themselves, as its overload is chosen by their type.
  virtual ~AccessibleObject() = default;

  FormAccessibility* owner_;  // null once cut off
  // Stays set after the cut, unlike owner_ and standard_.
  HWND window_;

 private:
  // The maker gives this first reference up as soon as the client has its own, so the object lives
  // just as long as somebody holds it.
  ULONG references_ = 1;

 protected:
  ComPtr<IAccessible> standard_;
};

// A child window's object: the system's, with the name or description
// that the description gives it.
class ChildAccessible final : public AccessibleObject {
 public:
  ChildAccessible(FormAccessibility& owner, const ReadableControl& control,
                  IAccessible* standard)
      : AccessibleObject(owner, control.window, standard), control_(control) {}

  // The description's name replaces the system's only for the window itself. A null owner_,
  // another child id or an empty accessibleName goes to the standard object, or to "disconnected"
  // after the cut.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
    if (owner_ && isSelf(id) && !control_.description->accessibleName.empty())
      return toBstr(control_.description->accessibleName, name);
    return AccessibleObject::get_accName(id, name);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id,
                                               BSTR* description) override {
    if (owner_ && isSelf(id) &&
        !control_.description->accessibleDescription.empty())
      return toBstr(control_.description->accessibleDescription, description);
    return AccessibleObject::get_accDescription(id, description);
  }

 private:
  // When the last client lets go while the form lives, the entry's live pointer must be cleared,
  // or the next request would use a deleted object. After the cut the owner may be gone itself and
  // is not touched.
  ~ChildAccessible() override {
    if (owner_) owner_->forget(this);
  }

  // The type is tested first: lVal shares its storage with the variant's other members and means
  // something only for VT_I4.
  static bool isSelf(const VARIANT& id) {
    return id.vt == VT_I4 && id.lVal == CHILDID_SELF;
  }

  // Refers into the owner's list and so is valid only while owner_ is set; the overrides above
  // test that before they read it.
  const ReadableControl& control_;
};

// The form's client object. Its children, by id from 1, are the readable
// controls in reading order: a label is a simple element that this answers
// for, a child window is an object of its own.
class FormAccessible final : public AccessibleObject {
 public:
  FormAccessible(FormAccessibility& owner, HWND form, IAccessible* standard)
      : AccessibleObject(owner, form, standard) {}

  // Counts labels as well as windows, so that the ids a client may use run from 1 to this number.
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    if (!owner_) return disconnected;
    *count = static_cast<LONG>(owner_->controls_.size());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id,
                                         IDispatch** child) override {
    if (!child) return E_POINTER;
    *child = nullptr;
    if (!owner_) return disconnected;
    const ReadableControl* control = controlOf(id);
    if (!control) return E_INVALIDARG;
    // A label has no object of its own: success with a null child tells the client to go on asking
    // this object, with the label's id.
    if (!control->window) return S_FALSE;
    return owner_->objectOfChild(control->window, child);
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
    return answer(
        id,
        [&](const Label& label) {
          return toBstr(shownText(label.caption), name);
        },
        [&](IAccessible& object, VARIANT child) {
          return object.get_accName(child, name);
        });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
    return answer(
        id,
        [&](const Label&) {
          // The result is a failure here, not noText's S_FALSE: a label does not have the property
          // at all, rather than having it empty.
          if (value) *value = nullptr;
          return DISP_E_MEMBERNOTFOUND;
        },
        [&](IAccessible& object, VARIANT child) {
          return object.get_accValue(child, value);
        });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id,
                                               BSTR* description) override {
    // The window itself is described by its labels: what a reader says of
    // it as it appears.
    if (owner_ && id.vt == VT_I4 && id.lVal == CHILDID_SELF &&
        !owner_->description_.empty())
      return toBstr(owner_->description_, description);
    // The form's own id gets here only if it has no description or is cut off; find then leads to
    // the standard object or to the error.
    return answer(
        id,
        [&](const Label& label) {
          return label.accessibleDescription.empty()
                     ? noText(description)
                     : toBstr(label.accessibleDescription, description);
        },
        [&](IAccessible& object, VARIANT child) {
          return object.get_accDescription(child, description);
        });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
    return answer(
        id, [&](const Label&) { return number(ROLE_SYSTEM_STATICTEXT, role); },
        [&](IAccessible& object, VARIANT child) {
          return object.get_accRole(child, role);
        });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
    return answer(
        id, [&](const Label&) { return number(STATE_SYSTEM_READONLY, state); },
        [&](IAccessible& object, VARIANT child) {
          return object.get_accState(child, state);
        });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* help) override {
    return answer(
        id, [&](const Label&) { return noText(help); },
        [&](IAccessible& object, VARIANT child) {
          return object.get_accHelp(child, help);
        });
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id,
                                             LONG* topic) override {
    return answer(
        id,
        [&](const Label&) {
          if (topic) *topic = -1;
          return noText(file);
        },
        [&](IAccessible& object, VARIANT child) {
          return object.get_accHelpTopic(file, child, topic);
        });
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id,
                                                    BSTR* shortcut) override {
    // A label takes no focus: its caption shows no access letter.
    return answer(
        id, [&](const Label&) { return noText(shortcut); },
        [&](IAccessible& object, VARIANT child) {
          return object.get_accKeyboardShortcut(child, shortcut);
        });
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id,
                                                 BSTR* action) override {
    return answer(
        id, [&](const Label&) { return noText(action); },
        [&](IAccessible& object, VARIANT child) {
          return object.get_accDefaultAction(child, action);
        });
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
    // Labels refuse the action; the form and the child windows carry it out through their own
    // objects. The three methods after this one work the same way.
    return answer(id, notForLabels, [&](IAccessible& object, VARIANT child) {
      return object.accDoDefaultAction(child);
    });
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT id) override {
    return answer(id, notForLabels, [&](IAccessible& object, VARIANT child) {
      return object.accSelect(flags, child);
    });
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT id, BSTR name) override {
    return answer(id, notForLabels, [&](IAccessible& object, VARIANT child) {
      return object.put_accName(child, name);
    });
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT id, BSTR value) override {
    return answer(id, notForLabels, [&](IAccessible& object, VARIANT child) {
      return object.put_accValue(child, value);
    });
  }

  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width,
                                        LONG* height, VARIANT id) override {
    return answer(
        id,
        [&](const Label& label) {
          // Checked before the first write, so that a failed call leaves none of the four half
          // filled.
          if (!left || !top || !width || !height) return E_POINTER;
          const RECT box = screenRectOf(label);
          *left = box.left;
          *top = box.top;
          *width = box.right - box.left;
          *height = box.bottom - box.top;
          return S_OK;
        },
        [&](IAccessible& object, VARIANT child) {
          return object.accLocation(left, top, width, height, child);
        });
  }

  // Looks from the top down: outside the client area nothing is hit, then come child windows, then
  // labels in reading order, and last the form itself.
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    if (!hit) return E_POINTER;
    // Set before the other checks, so that each early return leaves the client a valid, empty
    // variant.
    hit->vt = VT_EMPTY;
    if (!owner_) return disconnected;
    POINT point{x, y};
    ScreenToClient(window_, &point);
    RECT client;
    GetClientRect(window_, &client);
    if (!PtInRect(&client, point)) return S_FALSE;
    // The child windows lie over the labels, as they are drawn.
    const HWND child = ChildWindowFromPointEx(
        window_, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    const auto& controls = owner_->controls_;
    // The system returns the form's own window where no child lies, hence the comparison with
    // window_. The null test matters too: labels have a null window, and a null `child` would
    // match the first of them. A child window that is not among the controls falls through to the
    // labels.
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (child && child != window_ && controls[i].window == child)
        return childVariant(i, hit);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].window) continue;
      const PixelRect at =
          toPixels(controls[i].description->rect, owner_->dpi_);
      // PtInRect leaves out the right and bottom edges: a label at left 10 with width 20 is hit
      // from x = 10 to 29, and 30 is already outside.
      const RECT box{at.left, at.top, at.left + at.width, at.top + at.height};
      if (PtInRect(&box, point)) return childVariant(i, hit);
    }
    return number(CHILDID_SELF, hit);
  }

  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start,
                                        VARIANT* end) override {
    if (!end) return E_POINTER;
    end->vt = VT_EMPTY;
    if (!owner_) return disconnected;
    // Only numeric ids can be a starting point: a child window's own object is not accepted here.
    if (start.vt != VT_I4) return E_INVALIDARG;
    const std::size_t count = owner_->controls_.size();
    if (start.lVal == CHILDID_SELF) {
      if (direction == NAVDIR_FIRSTCHILD && count) return childVariant(0, end);
      if (direction == NAVDIR_LASTCHILD && count)
        return childVariant(count - 1, end);
      // Moves from the form to its neighbours, and a first or last child where there are no
      // controls, are left to the standard object.
      return AccessibleObject::accNavigate(direction, start, end);
    }
    if (!controlOf(start)) return E_INVALIDARG;
    // controlOf has just shown the id to be in range, so this cannot wrap. With three controls,
    // NAVDIR_NEXT from id 2 has index 1, and 2 < 3 leads to index 2, which is id 3; from id 3 the
    // test 3 < 3 fails and the answer is S_FALSE.
    const auto index = static_cast<std::size_t>(start.lVal - 1);
    if (direction == NAVDIR_NEXT && index + 1 < count)
      return childVariant(index + 1, end);
    if (direction == NAVDIR_PREVIOUS && index > 0)
      return childVariant(index - 1, end);
    // The end of the list and the spatial directions (up, down, left, right) both end here, with
    // `end` left empty.
    return S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    focus->vt = VT_EMPTY;
    if (!owner_) return disconnected;
    // GetFocus knows the calling thread's focus only, which is the form's as these objects run on
    // its thread. It is null when another thread's window has the focus.
    const HWND focused = GetFocus();
    if (focused == window_) return number(CHILDID_SELF, focus);
    const auto& controls = owner_->controls_;
    // Without the test of `focused`, a null focus would equal the null window of a label and
    // report that label as focused.
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (focused && controls[i].window == focused)
        return childVariant(i, focus);
    return S_FALSE;
  }

 private:
  // Lets the owner clear root_, so that the next objectOfForm makes a new object instead of using
  // this one.
  ~FormAccessible() override {
    if (owner_) owner_->forget(this);
  }

  // Turns ids 1 to n into indices 0 to n - 1. CHILDID_SELF (0), negative ids, ids past the end and
  // other variant types give null. Reads the owner's list, so owner_ must be set.
  const ReadableControl* controlOf(const VARIANT& id) const {
    if (id.vt != VT_I4 || id.lVal < 1) return nullptr;
    const auto index = static_cast<std::size_t>(id.lVal - 1);
    return index < owner_->controls_.size() ? &owner_->controls_[index]
                                            : nullptr;
  }

  // A child for a client: a window's object, or a label's id.
  HRESULT childVariant(std::size_t index, VARIANT* out) {
    // The index is not checked here: callers pass one below the number of controls, and have made
    // sure that owner_ is set.
    const ReadableControl& control = owner_->controls_[index];
    if (control.window) {
      IDispatch* object = nullptr;
      const HRESULT result = owner_->objectOfChild(control.window, &object);
      if (FAILED(result)) return result;
      // The reference from objectOfChild goes over to the client, who releases it by clearing the
      // variant. On failure `out` is left as the caller prepared it, empty.
      out->vt = VT_DISPATCH;
      out->pdispVal = object;
      return S_OK;
    }
    return number(static_cast<LONG>(index + 1), out);
  }

  RECT screenRectOf(const ControlDescription& label) const {
    const PixelRect at = toPixels(label.rect, owner_->dpi_);
    RECT box{at.left, at.top, at.left + at.width, at.top + at.height};
    // Mapped to the screen (the null window) as two points in one call: this lets the system keep
    // left below right when the window is mirrored for right-to-left reading.
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&box), 2);
    return box;
  }

  // What a child id names: the form itself, answered by the standard
  // object; a label, answered here; or a child window, answered by its own
  // object, held by the target.
  struct Target {
    // Not a reference of its own: it points to standard_'s object or to the one that `child`
    // holds.
    IAccessible* object = nullptr;
    // The object found is asked about itself: if id 3 is a button, its own object gets
    // CHILDID_SELF, not 3, which would mean something else to it.
    VARIANT id = self();
    const ControlDescription* label = nullptr;
    ComPtr<IAccessible> child;
  };

  // On success exactly one of `label` and `object` is set; answer relies on this when it
  // dereferences one of them.
  HRESULT find(const VARIANT& id, Target& target) {
    if (!owner_ || !standard_) return disconnected;
    if (id.vt == VT_I4 && id.lVal == CHILDID_SELF) {
      target.object = standard_.get();
      return S_OK;
    }
    const ReadableControl* control = controlOf(id);
    if (!control) return E_INVALIDARG;
    if (!control->window) {
      target.label = control->description;
      return S_OK;
    }
    // Two steps, because objectOfChild hands out the IDispatch that variants need. This first
    // reference is released on return; the one kept in target.child remains.
    ComPtr<IDispatch> dispatch;
    HRESULT result = owner_->objectOfChild(control->window, dispatch.put());
    if (SUCCEEDED(result))
      result = dispatch->QueryInterface(
          IID_IAccessible, reinterpret_cast<void**>(target.child.put()));
    target.object = target.child.get();
    return result;
  }

  using Label = ControlDescription;

  // The one way every question about a child id is answered: a label by
  // `onLabel`, the form or a child window by `onObject`, given the object
  // that answers and the id to ask it about.
  template <typename OnLabel, typename OnObject>
  HRESULT answer(const VARIANT& id, OnLabel onLabel, OnObject onObject) {
    // Lives until the callback has returned, and with it the reference that keeps the child's
    // object alive during the call.
    Target target;
    if (const HRESULT found = find(id, target); FAILED(found)) return found;
    return target.label ? onLabel(*target.label)
                        : onObject(*target.object, target.id);
  }

  // What a label answers to an action: it has none.
  static HRESULT notForLabels(const Label&) { return DISP_E_MEMBERNOTFOUND; }
};

FormAccessibility::FormAccessibility(HWND form,
                                     std::vector<ReadableControl> controls,
                                     std::u16string description, const int& dpi)
    : form_(form),
      controls_(std::move(controls)),
      description_(std::move(description)),
      dpi_(dpi) {
  // Text boxes are watched even if they have nothing more to say, since putText keeps their teller
  // and announcer here. Labels have no window to watch. The entries point into controls_, which
  // must not change from here on.
  for (const ReadableControl& control : controls_)
    if (control.window && (saysMore(*control.description) ||
                           control.description->kind == ControlKind::textBox))
      watched_.push_back({this, &control});
  // A second pass, once the list is complete: each window is given the address of its entry, which
  // growing the list might move.
  for (Watched& watched : watched_)
    SetWindowSubclass(watched.control->window, childProc, subclassId,
                      reinterpret_cast<DWORD_PTR>(&watched));
}

// The subclasses go first, so that no message reaches childProc with an entry that is about to
// vanish. Then the objects that clients still hold are cut off.
FormAccessibility::~FormAccessibility() {
  for (Watched& watched : watched_)
    RemoveWindowSubclass(watched.control->window, childProc, subclassId);
  std::vector<AccessibleObject*> held;
  if (root_) held.push_back(root_);
  for (const Watched& watched : watched_)
    if (watched.live) held.push_back(watched.live);
  for (AccessibleObject* object : held) {
    // The pointers in `held` own nothing, and CoDisconnectObject may release the last reference of
    // a client in another process; this one keeps the object alive until the end of the step.
    object->AddRef();
    object->disconnect();
    // Also lets go of what other processes' clients hold through COM.
    CoDisconnectObject(static_cast<IAccessible*>(object), 0);
    // Deletes the object if nobody else holds it. One held within this process lives on and
    // answers only that it is disconnected.
    object->Release();
  }
}

// Returns what the form's window should answer to WM_GETOBJECT, or 0 if another object is asked
// for or none can be made.
LRESULT FormAccessibility::objectOfForm(WPARAM wParam, LPARAM lParam) {
  if (!isClientObject(lParam)) return 0;
  // Clients share one object for as long as any of them holds it; LresultFromObject takes the
  // reference the new client needs.
  if (root_)
    return LresultFromObject(IID_IAccessible, wParam,
                             static_cast<IAccessible*>(root_));
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(form_, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&standard))))
    return 0;
  root_ = new FormAccessible(*this, form_, standard);
  IAccessible* const made = root_;
  const LRESULT result = LresultFromObject(IID_IAccessible, wParam, made);
  // Gives up the maker's reference. If LresultFromObject failed and kept none, the object dies
  // here and its destructor sets root_ back to null.
  made->Release();
  return result;
}

// Counts the objects that clients still hold: the form's and those of two watched children make 3.
std::size_t FormAccessibility::liveObjects() const {
  return (root_ ? 1 : 0) +
         static_cast<std::size_t>(
             std::count_if(watched_.begin(), watched_.end(),
                           [](const Watched& w) { return w.live != nullptr; }));
}

LRESULT CALLBACK FormAccessibility::childProc(HWND window, UINT message,
                                              WPARAM wParam, LPARAM lParam,
                                              UINT_PTR id,
                                              DWORD_PTR watchedData) {
  auto& watched = *reinterpret_cast<Watched*>(watchedData);
  // A text box watched only for its puts fails the last test, and the system answers for it.
  if (message == WM_GETOBJECT && isClientObject(lParam) &&
      saysMore(*watched.control->description)) {
    IAccessible* object = nullptr;
    if (SUCCEEDED(watched.owner->objectOfWatched(
            watched, IID_IAccessible, reinterpret_cast<void**>(&object)))) {
      const LRESULT result = LresultFromObject(IID_IAccessible, wParam, object);
      // LresultFromObject has taken its own reference; this gives back the one from
      // objectOfWatched.
      object->Release();
      return result;
    }
  } else if (message == WM_NCDESTROY) {
    // The last message a window gets: the subclass must be off before the window is gone. The
    // message still goes on down the chain below.
    RemoveWindowSubclass(window, childProc, id);
  }
  // Also reached when our object could not be made, so that the client at least gets the system's.
  return DefSubclassProc(window, message, wParam, lParam);
}

// The hook hears the whole thread, so events of other windows are sorted out here: watchedOf gives
// null for a window without our subclass, and `putting` is set only for the edit whose text is
// being set.
void CALLBACK FormAccessibility::onValueChange(HWINEVENTHOOK, DWORD,
                                               HWND window, LONG, LONG, DWORD,
                                               DWORD) {
  // Whatever object and child id the system's edit names: a client would
  // hear of the value from it.
  if (Watched* watched = watchedOf(window); watched && watched->putting)
    watched->systemNotified = true;
}

// Finds the entry through the window itself, which lets the static callback do without the form.
// Null for a null window, for one that is not watched and after WM_NCDESTROY.
FormAccessibility::Watched* FormAccessibility::watchedOf(HWND window) {
  DWORD_PTR watched = 0;
  if (!window || !GetWindowSubclass(window, childProc, subclassId, &watched))
    return nullptr;
  return reinterpret_cast<Watched*>(watched);
}

// Gives the caller a reference to our shared object where the description has more to say, and
// otherwise to a standard object made anew on each call.
HRESULT FormAccessibility::objectOfChild(HWND window, IDispatch** object) {
  for (Watched& watched : watched_)
    if (watched.control->window == window &&
        saysMore(*watched.control->description))
      return objectOfWatched(watched, IID_IDispatch,
                             reinterpret_cast<void**>(object));
  return CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IDispatch,
                                   reinterpret_cast<void**>(object));
}

HRESULT FormAccessibility::objectOfWatched(Watched& watched, REFIID interfaceId,
                                           void** object) {
  // QueryInterface adds the caller's reference; `live` itself holds none.
  if (watched.live) return watched.live->QueryInterface(interfaceId, object);
  IAccessible* standard = nullptr;
  const HRESULT made = CreateStdAccessibleObject(
      watched.control->window, OBJID_CLIENT, IID_IAccessible,
      reinterpret_cast<void**>(&standard));
  if (FAILED(made)) return made;
  watched.live = new ChildAccessible(*this, *watched.control, standard);
  // Kept in a local: if QueryInterface fails, the Release below deletes the object, and its
  // destructor sets watched.live to null through forget.
  ChildAccessible* const child = watched.live;
  const HRESULT result = child->QueryInterface(interfaceId, object);
  child->Release();
  return result;
}

// Clears the pointer only if it is this object's, so that the end of another one cannot drop a
// live root.
void FormAccessibility::forget(const FormAccessible* root) {
  if (root_ == root) root_ = nullptr;
}

void FormAccessibility::forget(const ChildAccessible* child) {
  for (Watched& watched : watched_)
    if (watched.live == child) watched.live = nullptr;
}

// Puts the text and listens meanwhile whether the system's edit raises the value change itself.
// The answer stays in `teller`, by which putText decides whether to raise the event.
bool FormAccessibility::putLearning(Watched& watched, const wchar_t* text) {
  // In context: called inside the NotifyWinEvent that raises the event, and
  // so inside the SetWindowTextW that makes the system's edit raise it. Set
  // for this put only: while set, every event of the thread is sent to the
  // hook, through the system's server.
  const HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE,
      GetModuleHandleW(nullptr), onValueChange, GetCurrentProcessId(),
      GetCurrentThreadId(), WINEVENT_INCONTEXT);
  // Both are set before the put, as the hook runs inside it; `putting` is cleared right after, so
  // that only events of this put count.
  watched.putting = true;
  watched.systemNotified = false;
  const bool done = SetWindowTextW(watched.control->window, text);
  watched.putting = false;
  // Without a hook the silence proves nothing: `teller` stays unknown and the next put tries
  // again. A put that failed teaches nothing either.
  if (!hook) return done;
  UnhookWinEvent(hook);
  // An edit's class does not change: learnt once.
  if (done)
    watched.teller = watched.systemNotified ? Watched::Teller::system
                                            : Watched::Teller::form;
  return done;
}

std::unique_ptr<Announcer> FormAccessibility::makeAnnouncer(HWND edit) const {
  return testCalls_ ? std::make_unique<Announcer>(edit, *testCalls_)
                    : std::make_unique<Announcer>(edit);
}

// What was learnt and made with the former calls is dropped: the next put learns the teller again,
// if value changes are heard, and makes a text box's announcer anew.
void FormAccessibility::tellWith(const std::optional<AnnouncingCalls>& calls) {
  testCalls_ = calls;
  for (Watched& watched : watched_) {
    watched.teller = Watched::Teller::unknown;
    watched.announcer.reset();
  }
}

bool FormAccessibility::putText(HWND edit, const wchar_t* text) {
  Watched* watched = watchedOf(edit);
  // An edit that is not watched gets its text and nothing else: no event from here and no
  // announcement.
  if (!watched) return SetWindowTextW(edit, text);
  // Whether anybody listens to value changes. If not, the put neither sets up the hook to learn
  // nor raises an event.
  const bool valueHeard =
      testCalls_ ? heard(*testCalls_, EVENT_OBJECT_VALUECHANGE)
                 : IsWinEventHookInstalled(EVENT_OBJECT_VALUECHANGE);
  // Say the system's edit stays silent: the first heard put learns Teller::form, and the test
  // below then raises the event for that same put. Later puts skip the hook and raise it directly.
  const bool done = valueHeard && watched->teller == Watched::Teller::unknown
                        ? putLearning(*watched, text)
                        : SetWindowTextW(edit, text);
  // Not raised if the system does so itself, or clients would hear of one change twice; nor while
  // the teller is unknown.
  if (done && valueHeard && watched->teller == Watched::Teller::form)
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, edit, OBJID_CLIENT, CHILDID_SELF);
  // A value change is heard only of the focused object: the news, once.
  // The announcer (a DLL looked up) is made at the first put, not before
  // the window's first paint.
  if (done && watched->control->description->kind == ControlKind::textBox) {
    // Made whether or not value changes are heard, and kept for the later puts until tellWith
    // drops it.
    if (!watched->announcer) watched->announcer = makeAnnouncer(edit);
    watched->announcer->announce(text);
  }
  return done;
}

}  // namespace jadwal::platform::win32
