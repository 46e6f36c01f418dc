// Reads a window the way a Windows screen reader does, over MSAA from
// another process in the same Wine session, and prints it in UTF-8, one
// line per readable thing, fields separated by tabs:
//
//   msaa_probe.exe tree TITLE
//     client  LEFT TOP WIDTH HEIGHT       the window's client area on screen
//     window  ROLE NAME                   the window's own object
//     child   KIND ROLE NAME DESCRIPTION SHORTCUT VALUE STATE BOX HIT
//       (KIND: element, a simple one the window answers for, or object;
//        BOX: LEFT TOP WIDTH HEIGHT on screen; HIT: the name of what a hit
//        test at the middle of BOX finds)
//
//   msaa_probe.exe events TITLE COUNT
//     ready                               once the hook is set
//     valuechange  NAME VALUE             for each of the next COUNT
//                                         value-change events of the window's
//                                         process, then it ends
//
// A child window that its parent hands out only as Wine's window-level
// object (which answers nothing) is read through its client object instead.
// Exit code 1: no such window, or no events within a minute.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                       static_cast<int>(text.size()), nullptr,
                                       0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      out.data(), size, nullptr, nullptr);
  return out;
}

// Tabs and line ends would break the line format.
std::string field(const std::wstring& text) {
  std::string out = utf8(text);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

void print(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
  line += "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

VARIANT childId(LONG id) {
  VARIANT v{};
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Takes over `value`, once `result` has been got (so: text(result, value)
// with the call made beforehand).
std::wstring text(HRESULT result, BSTR value) {
  std::wstring out = SUCCEEDED(result) && value ? value : L"";
  SysFreeString(value);
  return out;
}

// One readable thing: an object with a child id (CHILDID_SELF for the
// object itself).
struct Readable {
  IAccessible* object;
  VARIANT id;

  std::wstring name() const { return string(&IAccessible::get_accName); }
  std::wstring description() const {
    return string(&IAccessible::get_accDescription);
  }
  std::wstring shortcut() const {
    return string(&IAccessible::get_accKeyboardShortcut);
  }
  std::wstring value() const { return string(&IAccessible::get_accValue); }
  std::wstring string(
      HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
    BSTR value = nullptr;
    const HRESULT result = (object->*get)(id, &value);
    return text(result, value);
  }
  long number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT,
                                                            VARIANT*)) const {
    VARIANT out{};
    const HRESULT result = (object->*get)(id, &out);
    const long n = SUCCEEDED(result) && out.vt == VT_I4 ? out.lVal : -1;
    VariantClear(&out);
    return n;
  }
  long role() const { return number(&IAccessible::get_accRole); }
  long state() const { return number(&IAccessible::get_accState); }
  RECT box() const {
    LONG left = 0, top = 0, width = 0, height = 0;
    if (FAILED(object->accLocation(&left, &top, &width, &height, id)))
      return {};
    return {left, top, left + width, top + height};
  }
};

std::string boxField(const RECT& box) {
  return std::to_string(box.left) + " " + std::to_string(box.top) + " " +
         std::to_string(box.right - box.left) + " " +
         std::to_string(box.bottom - box.top);
}

// The name of what a hit test on the window's object finds at a point.
std::wstring hitAt(IAccessible* window, POINT point) {
  VARIANT hit{};
  if (FAILED(window->accHitTest(point.x, point.y, &hit))) return L"";
  std::wstring name;
  if (hit.vt == VT_I4) {
    name = Readable{window, hit}.name();
  } else if (hit.vt == VT_DISPATCH && hit.pdispVal) {
    IAccessible* object = nullptr;
    if (SUCCEEDED(hit.pdispVal->QueryInterface(
            IID_IAccessible, reinterpret_cast<void**>(&object)))) {
      name = Readable{object, childId(CHILDID_SELF)}.name();
      object->Release();
    }
  }
  VariantClear(&hit);
  return name;
}

// A child object that Wine's window-level stub stands for is read through
// the client object of its window.
IAccessible* readableObject(IDispatch* dispatch) {
  IAccessible* object = nullptr;
  if (FAILED(dispatch->QueryInterface(IID_IAccessible,
                                      reinterpret_cast<void**>(&object))))
    return nullptr;
  VARIANT role{};
  if (SUCCEEDED(object->get_accRole(childId(CHILDID_SELF), &role))) {
    VariantClear(&role);
    return object;
  }
  HWND window = nullptr;
  IAccessible* client = nullptr;
  if (SUCCEEDED(WindowFromAccessibleObject(object, &window)) && window)
    AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                               IID_IAccessible,
                               reinterpret_cast<void**>(&client));
  object->Release();
  return client;
}

void printChild(IAccessible* window, const char* kind, const Readable& child) {
  const RECT box = child.box();
  const POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  print({"child", kind, std::to_string(child.role()), field(child.name()),
         field(child.description()), field(child.shortcut()),
         field(child.value()), std::to_string(child.state()), boxField(box),
         field(hitAt(window, middle))});
}

int tree(HWND form) {
  IAccessible* window = nullptr;
  if (FAILED(AccessibleObjectFromWindow(form, static_cast<DWORD>(OBJID_CLIENT),
                                        IID_IAccessible,
                                        reinterpret_cast<void**>(&window))))
    return 1;
  RECT client;
  GetClientRect(form, &client);
  MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
  print({"client", boxField(client)});
  const Readable self{window, childId(CHILDID_SELF)};
  print({"window", std::to_string(self.role()), field(self.name())});

  LONG count = 0;
  window->get_accChildCount(&count);
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  LONG obtained = 0;
  if (count > 0)
    AccessibleChildren(window, 0, count, children.data(), &obtained);
  for (LONG i = 0; i < obtained; ++i) {
    VARIANT& child = children[static_cast<std::size_t>(i)];
    if (child.vt == VT_I4) {
      printChild(window, "element", {window, child});
    } else if (child.vt == VT_DISPATCH && child.pdispVal) {
      if (IAccessible* object = readableObject(child.pdispVal)) {
        printChild(window, "object", {object, childId(CHILDID_SELF)});
        object->Release();
      }
    }
    VariantClear(&child);
  }
  window->Release();
  return 0;
}

// Out of context, the callback runs inside this thread's message loop; it
// has no context of its own, so it tells the loop by a message.
constexpr UINT eventSeen = WM_APP;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object,
                      LONG child, DWORD, DWORD) {
  IAccessible* accessible = nullptr;
  VARIANT id{};
  if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                          static_cast<DWORD>(child),
                                          &accessible, &id))) {
    const Readable changed{accessible, id};
    print({"valuechange", field(changed.name()), field(changed.value())});
    accessible->Release();
  } else {
    print({"valuechange", "?", "?"});
  }
  PostThreadMessageW(GetCurrentThreadId(), eventSeen, 0, 0);
}

int events(long count) {
  // Every process's: Wine 8 delivers nothing to a hook kept to one process
  // id. The program is the only one in the session that raises these.
  const HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, onEvent, 0,
      0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (!hook) return 1;
  print({"ready"});
  SetTimer(nullptr, 0, 60'000, nullptr);
  MSG message;
  int code = 1;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) break;
    if (message.message == eventSeen && --count == 0) {
      code = 0;
      break;
    }
    DispatchMessageW(&message);
  }
  UnhookWinEvent(hook);
  return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring mode = argv[1];
  const HWND form = FindWindowW(nullptr, argv[2]);
  if (!form) return 1;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int code = 2;
  if (mode == L"tree") code = tree(form);
  if (mode == L"events" && argc == 4) code = events(_wtol(argv[3]));
  CoUninitialize();
  return code;
}
