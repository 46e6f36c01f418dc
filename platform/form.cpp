/*
 * Turns a project's description into a running window on whichever surface it is given.
 * Construction resolves the click bindings, registers the text boxes and then builds the window;
 * after that the surface's loop reports each click by place. Handlers get the form itself, and
 * their text, questions and errors go back out through the same surface.
 */
#include "platform/form.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/error_report.h"

namespace jadwal::platform {

namespace {

// A text box on the surface: its puts go to the control's place.
class PlacedTextBox final : public TextBox {
 public:
  PlacedTextBox(std::string_view name, std::size_t place, Surface& surface)
      : name_(name), place_(place), surface_(surface) {}
  std::string_view name() const override { return name_; }
  Status putText(std::u16string_view text) override {
    return surface_.put(place_, text);
  }

 private:
  // A view, not a copy: the description's characters must outlive this object.
  std::string_view name_;
  std::size_t place_;
  Surface& surface_;
};

}  // namespace

void SurfaceLayer::end(int exitCode) {
  under_->end(exitCode);
  // GCC does not see that the virtual call does not return.
  std::abort();
}

SurfaceForm::SurfaceForm(const Project& project, Surface& surface)
    : surface_(surface), clicks_(project) {
  // Comes before the build, so this report appears with no window behind it.
  if (clicks_.error()) raise(*clicks_.error());
  const WindowDescription& window = project.startupForm;
  // Places count every control, not just text boxes: a text box after two labels gets place 2.
  for (std::size_t place = 0; place < window.controls.size(); ++place)
    if (const ControlDescription& control = window.controls[place];
        control.kind == ControlKind::textBox)
      textBoxes_.add(
          std::make_unique<PlacedTextBox>(control.name, place, surface_));
  // Last, because clicks may arrive from here on and handlers look up the text boxes.
  surface_.build(window, *this);
}

void SurfaceForm::click(std::size_t place) {
  if (const Handler handler = clicks_.at(place)) handler(*this);
}

TextBox& SurfaceForm::textBox(std::string_view control) {
  return textBoxes_.find(control, *this);
}

int SurfaceForm::messageBox(std::u16string_view prompt, int flags,
                            std::u16string_view title) {
  return surface_.ask(questionOf(prompt, flags, title)) ? box::answerOk
                                                        : box::answerCancel;
}

void SurfaceForm::end() {
  surface_.end(0);
  std::abort();
}

void SurfaceForm::raise(const RuntimeError& error) {
  surface_.report(errorReportTitle, errorReportText(error));
  surface_.end(failureExitCode);
  std::abort();
}

int runProject(const Project& project, Surface& toolkit, SurfaceLayer* layer) {
  // Must precede the form, whose constructor already calls through the layer's null pointer
  // otherwise.
  if (layer) layer->over(toolkit);
  SurfaceForm form(project, layer ? *layer : toolkit);
  return form.run();
}

}  // namespace jadwal::platform
