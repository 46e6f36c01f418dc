// The forms runtime's start in a browser: the page already shows the window
// (written from the description when the site is built, see page.cpp); this
// attaches to it and hands it to the browser's own loop, which delivers each
// event of the page to the program as it comes. The message box waits for
// its answer without returning to the browser (Asyncify), as it blocks on
// the desktop toolkits.
#include <emscripten/emscripten.h>  // EMSCRIPTEN_KEEPALIVE

#include <cstdlib>
#include <string>

#include "platform/form.h"
#include "platform/layout.h"

namespace jadwal::platform::web {

namespace {

// What the page delivers, numbered by the build for both sides
// (CMakeLists.txt).
enum EventKind : int {
  clickEvent = JADWAL_PAGE_CLICK,
  tabEvent = JADWAL_PAGE_TAB,
  accessKeyEvent = JADWAL_PAGE_ACCESS_KEY,
};

}  // namespace

}  // namespace jadwal::platform::web

// The DOM side, in dom.js.
extern "C" {
int jadwal_attach(int place, const char* name, int name_length,
                  const char* tag);
void jadwal_ready();
// From now on the page delivers its events to jadwal_deliver, with `page`;
// the program's start ends here, leaving its stack as it is.
void jadwal_serve(void* page);
void jadwal_focus(int place);
int jadwal_put(int place, const char16_t* text, int length);
int jadwal_ask(const char16_t* title, int title_length, const char16_t* prompt,
               int prompt_length, const char* icon, int with_cancel);
[[noreturn]] void jadwal_end();
}

namespace jadwal::platform::web {

namespace {

int size(std::u16string_view text) { return static_cast<int>(text.size()); }

// The name the page's styles give a box's picture (page.cpp).
const char* iconName(Icon icon) {
  switch (icon) {
    case Icon::question:
      return "question";
    case Icon::error:
      return "error";
    case Icon::none:
      break;
  }
  return "";
}

// The element a control is on the page, as page.cpp writes it: its tag, ""
// for any, null for none (a picture is the page's background).
const char* tagOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::commandButton:
      return "BUTTON";
    case ControlKind::textBox:
      return "INPUT";
    case ControlKind::label:
      return "";
    case ControlKind::image:
      break;
  }
  return nullptr;
}

// The page, attached to the elements that the description's controls are.
class PageSurface final : public Surface {
 public:
  void build(const WindowDescription& window, SurfaceForm& form) override {
    window_ = &window;
    form_ = &form;
    for (std::size_t place = 0; place < window.controls.size(); ++place) {
      const ControlDescription& control = window.controls[place];
      const char* tag = tagOf(control.kind);
      if (!tag) continue;
      if (!jadwal_attach(static_cast<int>(place), control.name.data(),
                         static_cast<int>(control.name.size()), tag))
        form.raise({control.name, "is not on the page"});
    }
    jadwal_ready();
  }

  Status put(std::size_t place, std::u16string_view text) override {
    return jadwal_put(static_cast<int>(place), text.data(), size(text))
               ? Status::ok
               : Status::failed;
  }

  bool ask(const Question& question) override {
    return jadwal_ask(question.title.data(), size(question.title),
                      question.prompt.data(), size(question.prompt),
                      iconName(question.icon), question.withCancel) != 0;
  }

  void report(std::u16string_view title, std::u16string_view text) override {
    jadwal_ask(title.data(), size(title), text.data(), size(text),
               iconName(Icon::error), false);
  }

  [[noreturn]] void end(int) override { jadwal_end(); }

  // The browser runs the page from here: jadwal_serve does not return. It
  // ends the program's start there (as Emscripten's exit with a live
  // runtime does) without unwinding its stack, so that the form and this
  // surface stay where they are for the page's life. (Told to the compiler
  // as a noreturn call, the wrapped surfaces' run lost its call
  // altogether.)
  int run() override {
    jadwal_serve(this);
    return 0;
  }

  // Places are indices into the window's controls, -1 for none: the
  // clicked control, or the focused one for keys.
  void deliver(int kind, int place, bool backwards, char16_t letter) {
    switch (kind) {
      case clickEvent:
        form_->click(static_cast<std::size_t>(place));
        break;
      case tabEvent:
        focus(nextInTabCycle(*window_, nameAt(place), backwards));
        break;
      case accessKeyEvent: {
        const AccessKeyAction action =
            accessKeyAction(*window_, letter, nameAt(place), reached_);
        if (!action.control) break;
        if (action.press) {
          form_->click(static_cast<std::size_t>(placeOf(*action.control)));
        } else {
          reached_ = action.control->name;
          focus(action.control);
        }
        break;
      }
      default:
        break;
    }
  }

 private:
  std::string_view nameAt(int place) const {
    return place >= 0 &&
                   static_cast<std::size_t>(place) < window_->controls.size()
               ? window_->controls[static_cast<std::size_t>(place)].name
               : window_->name;
  }

  int placeOf(const ControlDescription& control) const {
    return static_cast<int>(&control - window_->controls.data());
  }

  void focus(const ControlDescription* control) {
    if (control) jadwal_focus(placeOf(*control));
  }

  const WindowDescription* window_ = nullptr;
  SurfaceForm* form_ = nullptr;
  std::string_view reached_;  // where a shared access letter last went
};

}  // namespace

}  // namespace jadwal::platform::web

// Each event of the page, as it comes (dom.js).
extern "C" EMSCRIPTEN_KEEPALIVE void jadwal_deliver(void* page, int kind,
                                                    int place, int backwards,
                                                    int letter) {
  static_cast<jadwal::platform::web::PageSurface*>(page)->deliver(
      kind, place, backwards != 0, static_cast<char16_t>(letter));
}

namespace jadwal::platform {

void start(const Project& project, SurfaceLayer* layer) {
  // On the stack for the page's whole life: the page's run leaves the stack
  // as it is, and the end leaves the program waiting for ever.
  web::PageSurface page;
  runProject(project, page, layer);
  std::abort();
}

}  // namespace jadwal::platform
