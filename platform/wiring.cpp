/*
 * Resolves the project's click bindings into a table parallel to the start-up form's controls, so
 * that a click needs only an index, and finds text boxes by a linear search on their names.
 */
#include "platform/wiring.h"

#include <cstdlib>
#include <utility>

#include "platform/layout.h"

namespace jadwal::platform {

ClickHandlers::ClickHandlers(const Project& project)
    : handlers_(project.startupForm.controls.size(), nullptr) {
  const WindowDescription& window = project.startupForm;
  for (const EventBinding& binding : project.bindings) {
    const ControlDescription* control = findControl(window, binding.control);
    if (!control || control->kind != ControlKind::commandButton ||
        binding.event != Event::click) {
      error_ = RuntimeError{binding.control, "has no Click to bind"};
      break;
    }
    // The subtraction needs `control` to point into window.controls itself: the third control
    // gives place 2.
    Handler& handler =
        handlers_[static_cast<std::size_t>(control - window.controls.data())];
    if (handler) {
      error_ = RuntimeError{binding.control, "has its Click bound twice"};
      break;
    }
    handler = binding.handler;
  }
  // Bindings ahead of the failing one are already in the table; clearing them makes at() return
  // null for every place.
  if (error_) handlers_.assign(handlers_.size(), nullptr);
}

Handler ClickHandlers::at(std::size_t place) const {
  return place < handlers_.size() ? handlers_[place] : nullptr;
}

void TextBoxes::add(std::unique_ptr<TextBox> box) {
  boxes_.push_back(std::move(box));
}

TextBox& TextBoxes::find(std::string_view control, Form& form) const {
  for (const auto& box : boxes_)
    if (box->name() == control) return *box;
  form.raise({control, "no such text box"});
  // GCC does not see that the virtual call does not return.
  std::abort();
}

}  // namespace jadwal::platform
