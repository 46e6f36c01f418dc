// The forms runtime's start in a browser: the page already shows the window
// (written from the description when the site is built, see page.cpp); this
// attaches to it and runs the event loop. The loop and the message box wait
// for the browser's input without returning to it (Asyncify), as they block
// on the desktop toolkits.
#include "platform/runtime.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/error_report.h"
#include "platform/layout.h"
#include "platform/wiring.h"

namespace jadwal::platform::web {

namespace {

// What the page posts to the loop; places are indices into the window's
// controls, -1 for none.
struct DomEvent {
  int kind;
  int place;  // the clicked control, or the focused one for keys
  int backwards;
  int letter;
};

constexpr int clickEvent = 1;
constexpr int tabEvent = 2;
constexpr int accessKeyEvent = 3;

constexpr int errorIcon = 16;

}  // namespace

}  // namespace jadwal::platform::web

// The DOM side, in dom.js.
extern "C" {
int jadwal_attach(int place, const char* name, int name_length,
                  const char* tag);
void jadwal_ready();
void jadwal_next_event(jadwal::platform::web::DomEvent* event);
void jadwal_focus(int place);
void jadwal_click(int place);
int jadwal_put(int place, const char16_t* text, int length);
int jadwal_ask(const char16_t* title, int title_length, const char16_t* prompt,
               int prompt_length, int icon, int with_cancel);
[[noreturn]] void jadwal_end();
}

namespace jadwal::platform::web {

namespace {

int size(std::u16string_view text) { return static_cast<int>(text.size()); }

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

// The page's text input of that control.
class InputBox final : public TextBox {
 public:
  InputBox(std::string_view name, int place) : name_(name), place_(place) {}
  std::string_view name() const override { return name_; }
  Status putText(std::u16string_view text) override {
    return jadwal_put(place_, text.data(), size(text)) ? Status::ok
                                                       : Status::failed;
  }

 private:
  std::string name_;
  int place_;
};

class PageForm final : public Form {
 public:
  explicit PageForm(const Project& project)
      : window_(project.startupForm), clicks_(project) {
    if (clicks_.error()) raise(*clicks_.error());
    for (std::size_t place = 0; place < window_.controls.size(); ++place) {
      const ControlDescription& control = window_.controls[place];
      const int index = static_cast<int>(place);
      const char* tag = tagOf(control.kind);
      if (!tag) continue;
      if (!jadwal_attach(index, control.name.data(),
                         static_cast<int>(control.name.size()), tag))
        raise({control.name, "is not on the page"});
      if (control.kind == ControlKind::textBox)
        textBoxes_.add(std::make_unique<InputBox>(control.name, index));
    }
    jadwal_ready();
  }

  [[noreturn]] void run() {
    for (;;) {
      DomEvent event{};
      jadwal_next_event(&event);
      switch (event.kind) {
        case clickEvent:
          if (const Handler handler =
                  clicks_.at(static_cast<std::size_t>(event.place)))
            handler(*this);
          break;
        case tabEvent:
          focus(nextInTabCycle(window_, nameAt(event.place), event.backwards));
          break;
        case accessKeyEvent: {
          const AccessKeyAction action =
              accessKeyAction(window_, static_cast<char16_t>(event.letter),
                              nameAt(event.place), reached_);
          if (!action.control) break;
          if (action.press) {
            jadwal_click(placeOf(*action.control));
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
  }

  TextBox& textBox(std::string_view control) override {
    return textBoxes_.find(control, *this);
  }

  int messageBox(std::u16string_view prompt, int flags,
                 std::u16string_view title) override {
    // The flags as Windows reads them. OK is the first button and the
    // default; Cancel and Esc give Cancel.
    const bool withCancel = (flags & box::buttonsMask) == box::okCancel;
    return jadwal_ask(title.data(), size(title), prompt.data(), size(prompt),
                      flags & box::iconMask, withCancel);
  }

  [[noreturn]] void end() override { jadwal_end(); }

  [[noreturn]] void raise(const RuntimeError& error) override {
    const std::u16string text = errorReportText(error);
    jadwal_ask(errorReportTitle.data(), size(errorReportTitle), text.data(),
               size(text), errorIcon, false);
    jadwal_end();
  }

 private:
  std::string_view nameAt(int place) const {
    return place >= 0 &&
                   static_cast<std::size_t>(place) < window_.controls.size()
               ? window_.controls[static_cast<std::size_t>(place)].name
               : window_.name;
  }

  int placeOf(const ControlDescription& control) const {
    return static_cast<int>(&control - window_.controls.data());
  }

  void focus(const ControlDescription* control) {
    if (control) jadwal_focus(placeOf(*control));
  }

  const WindowDescription& window_;
  ClickHandlers clicks_;
  TextBoxes textBoxes_;
  std::string_view reached_;  // where a shared access letter last went
};

}  // namespace

}  // namespace jadwal::platform::web

namespace jadwal::platform {

void start(const Project& project) {
  // On the stack for the page's whole life: the loop never returns, and the
  // end leaves it waiting for ever.
  web::PageForm form(project);
  form.run();
}

}  // namespace jadwal::platform
