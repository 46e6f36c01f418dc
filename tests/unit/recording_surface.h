// A surface that records what the shared Form asks of the toolkit, and the
// Form on it.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/layout.h"

namespace jadwal::testing {

// Thrown by RecordingSurface::end so that a test sees that nothing runs
// after it.
struct Ended {
  int exitCode;
};

class RecordingSurface : public platform::Surface {
 public:
  struct Asked {
    std::u16string title;
    std::u16string prompt;
    platform::Icon icon;
    bool withCancel;
  };

  void build(const platform::WindowDescription& window,
             platform::SurfaceForm&) override {
    built = &window;
  }
  platform::Status put(std::size_t place, std::u16string_view text) override {
    ++puts[place];
    if (failPuts) return platform::Status::failed;
    texts[place] = text;
    return platform::Status::ok;
  }
  bool ask(const platform::Question& question) override {
    questions.push_back({std::u16string(question.title),
                         std::u16string(question.prompt), question.icon,
                         question.withCancel});
    return answerOk;
  }
  void report(std::u16string_view title, std::u16string_view text) override {
    reports.push_back(std::u16string(title) + u"|" + std::u16string(text));
  }
  [[noreturn]] void end(int exitCode) override {
    ++ends;
    throw Ended{exitCode};
  }
  int run() override { return 0; }

  const platform::WindowDescription* built = nullptr;
  std::map<std::size_t, std::u16string> texts;  // by place
  std::map<std::size_t, int> puts;
  bool failPuts = false;
  std::vector<Asked> questions;
  bool answerOk = false;
  std::vector<std::u16string> reports;  // "title|text"
  int ends = 0;
};

// The place of a control of `window`.
inline std::size_t placeOf(const platform::WindowDescription& window,
                           std::string_view control) {
  const platform::ControlDescription* found =
      platform::findControl(window, control);
  if (!found) throw std::invalid_argument(std::string(control));
  return static_cast<std::size_t>(found - window.controls.data());
}

// A project's window on a recording surface, as the runtime builds it.
struct RecordedForm {
  explicit RecordedForm(const platform::Project& project)
      : window(project.startupForm), form(project, surface) {}

  // What the text box of that name shows, as put by the program.
  std::u16string& text(std::string_view control) {
    return surface.texts[placeOf(window, control)];
  }
  int puts(std::string_view control) {
    return surface.puts[placeOf(window, control)];
  }

  const platform::WindowDescription& window;
  RecordingSurface surface;
  platform::SurfaceForm form;
};

}  // namespace jadwal::testing
