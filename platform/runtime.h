// The forms runtime: what the program's own code may ask of the toolkit.
// Each backend (win32/, qt/) implements it.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/description.h"

namespace jadwal::platform {

enum class Status { ok, failed };

class TextBox {
 public:
  virtual ~TextBox() = default;
  virtual std::string_view name() const = 0;
  // Replaces the whole content in one step.
  [[nodiscard]] virtual Status putText(std::u16string_view text) = 0;
};

// Message-box flags and answers, with the values Windows gives them.
namespace box {
constexpr int okCancel = 1;
constexpr int questionIcon = 32;
constexpr int answerOk = 1;
constexpr int answerCancel = 2;
}  // namespace box

// The window as its event handlers see it.
class Form {
 public:
  virtual ~Form() = default;
  // The text box with this control name; throws RuntimeError if there is none.
  virtual TextBox& textBox(std::string_view control) = 0;
  // A modal question owned by the window; returns box::answerOk or
  // box::answerCancel (also for Esc and the box's close button).
  virtual int messageBox(std::u16string_view prompt, int flags,
                         std::u16string_view title) = 0;
  // Ends the program at once: no further event runs.
  [[noreturn]] virtual void end() = 0;
};

// The raised error of the runtime: nothing in the program catches it, so the
// runtime reports it and ends the program with failureExitCode.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(std::string_view control, std::string_view what)
      : std::runtime_error(std::string(control) + ": " + std::string(what)),
        control_(control) {}
  const std::string& control() const { return control_; }

 private:
  std::string control_;
};

constexpr int failureExitCode = 1;

enum class Event { click };

using Handler = void (*)(Form&);

struct EventBinding {
  std::string_view control;
  Event event;
  Handler handler;
};

struct Project {
  const WindowDescription& startupForm;
  std::span<const EventBinding> bindings;
};

// Builds and shows the start-up form, delivers the bound events on this
// thread and never returns: the process ends inside.
[[noreturn]] void start(const Project& project);

}  // namespace jadwal::platform
