// The Form that handlers are given, written once for every toolkit: the
// binding of the handlers to the window's buttons, its text boxes, the
// reading of a question's flags, the error report and the end. Each toolkit
// supplies only a Surface: the window made from its description, a text put
// at a control's place, a question already read, a report shown, the end,
// and the loop that tells of each click by the control's place.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/description.h"
#include "platform/runtime.h"
#include "platform/wiring.h"

namespace jadwal::platform {

enum class Icon { none, question, error };

// A message box as the toolkit shows it. OK is its first button and the
// default.
struct Question {
  std::u16string_view title;
  std::u16string_view prompt;
  Icon icon;
  bool withCancel;
};

// What a question's flags ask for, as Windows reads them.
constexpr Question questionOf(std::u16string_view prompt, int flags,
                              std::u16string_view title) {
  const int icon = flags & box::iconMask;
  return {title, prompt,
          icon == box::questionIcon ? Icon::question
          : icon == box::errorIcon  ? Icon::error
                                    : Icon::none,
          (flags & box::buttonsMask) == box::okCancel};
}

class SurfaceForm;

// A window on one toolkit. Places are indices into the description's
// controls.
class Surface {
 public:
  virtual ~Surface() = default;
  // Makes the window and its controls from the description; a toolkit that
  // must may show it then. Every click on a command button is told to
  // `form.click` from now on.
  virtual void build(const WindowDescription& window, SurfaceForm& form) = 0;
  // Replaces the whole text of the text box at `place` in one step.
  [[nodiscard]] virtual Status put(std::size_t place,
                                   std::u16string_view text) = 0;
  // Modal over the window; true for OK, false for Cancel, Esc and the box's
  // close button.
  virtual bool ask(const Question& question) = 0;
  // The report of an error, modal over the window while there is one;
  // returns once the user has dismissed it.
  virtual void report(std::u16string_view title, std::u16string_view text) = 0;
  // Ends the process at once: nothing of the window runs any more.
  [[noreturn]] virtual void end(int exitCode) = 0;
  // Shows the window if it is not yet shown and runs the toolkit's loop;
  // returns the exit code once the window has been closed through its frame.
  virtual int run() = 0;
};

// A surface over another that passes everything on: a program that changes
// one thing its toolkit does (the fault builds) overrides that one.
class SurfaceLayer : public Surface {
 public:
  // Given by the runtime before it builds the window: the toolkit's own.
  void over(Surface& toolkit) { under_ = &toolkit; }

  void build(const WindowDescription& window, SurfaceForm& form) override {
    under_->build(window, form);
  }
  Status put(std::size_t place, std::u16string_view text) override {
    return under_->put(place, text);
  }
  bool ask(const Question& question) override { return under_->ask(question); }
  void report(std::u16string_view title, std::u16string_view text) override {
    under_->report(title, text);
  }
  [[noreturn]] void end(int exitCode) override;
  int run() override { return under_->run(); }

 private:
  Surface* under_ = nullptr;
};

class SurfaceForm final : public Form {
 public:
  // Resolves the project's bindings, then builds its start-up form on the
  // surface. A binding that does not resolve is a raised error, before
  // anything is built.
  SurfaceForm(const Project& project, Surface& surface);

  // Runs the handler of a click on the control at `place`, if it has one.
  void click(std::size_t place);
  // The toolkit's loop; returns its exit code.
  int run() { return surface_.run(); }

  TextBox& textBox(std::string_view control) override;
  int messageBox(std::u16string_view prompt, int flags,
                 std::u16string_view title) override;
  [[noreturn]] void end() override;
  [[noreturn]] void raise(const RuntimeError& error) override;

 private:
  Surface& surface_;
  ClickHandlers clicks_;
  TextBoxes textBoxes_;
};

// Binds the project to the toolkit's surface (through the layer, if one is
// given) and runs the toolkit's loop; returns its exit code.
int runProject(const Project& project, Surface& toolkit, SurfaceLayer* layer);

}  // namespace jadwal::platform
