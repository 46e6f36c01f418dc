// What ties a built window to the program, resolved once when the window is
// built and used by every backend alike: the handler that each control's
// Click runs, and the text boxes that handlers ask for by name. A wrong name
// is then the same error, in the same words, on every toolkit.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/runtime.h"

namespace jadwal::platform {

// The handler of each control's Click, by the control's place in the
// window's description.
class ClickHandlers {
 public:
  // Resolves project.bindings against project.startupForm.
  explicit ClickHandlers(const Project& project);

  // The first binding that did not resolve, as the error the runtime raises
  // before the window shows: its control is no command button of the window
  // (only those have a Click), or that Click has a handler already. Nothing
  // is bound then.
  const std::optional<RuntimeError>& error() const { return error_; }

  // What a Click on window.controls[place] runs; null: nothing.
  Handler at(std::size_t place) const;

 private:
  std::vector<Handler> handlers_;
  std::optional<RuntimeError> error_;
};

// The window's text boxes, handed over by the backend as it makes them.
class TextBoxes {
 public:
  void add(std::unique_ptr<TextBox> box);

  // The text box named `control`; raises the runtime's error through `form`
  // when the window has none of that name.
  TextBox& find(std::string_view control, Form& form) const;

 private:
  std::vector<std::unique_ptr<TextBox>> boxes_;
};

}  // namespace jadwal::platform
