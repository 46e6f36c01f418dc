// The forms runtime: what the program's own code may ask of the toolkit.
// Form is written once (form.h); each backend (win32/, qt/, web/) gives it
// a surface and defines start.
#pragma once

#include <span>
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

// Message-box flags and answers, with the values Windows gives them: the
// buttons in the low four bits of the flags, the icon in the next four.
namespace box {
constexpr int buttonsMask = 0x0F;
constexpr int iconMask = 0xF0;
constexpr int okCancel = 1;
constexpr int errorIcon = 16;
constexpr int questionIcon = 32;
constexpr int answerOk = 1;
constexpr int answerCancel = 2;
}  // namespace box

// The runtime's raised error: which control, and what failed.
struct RuntimeError {
  std::string_view control;
  std::string_view description;
};

constexpr int failureExitCode = 1;

// The window as its event handlers see it.
class Form {
 public:
  virtual ~Form() = default;
  // The text box with this control name; raises an error if there is none.
  virtual TextBox& textBox(std::string_view control) = 0;
  // A modal question owned by the window; returns box::answerOk or
  // box::answerCancel (also for Esc and the box's close button).
  virtual int messageBox(std::u16string_view prompt, int flags,
                         std::u16string_view title) = 0;
  // Ends the program at once: no further event runs.
  [[noreturn]] virtual void end() = 0;
  // Raises the runtime's error. Nothing in the program catches it: the
  // runtime reports it to the user and ends with failureExitCode.
  [[noreturn]] virtual void raise(const RuntimeError& error) = 0;
};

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

class SurfaceLayer;

// Builds and shows the start-up form, delivers the bound events on this
// thread and never returns: the process ends inside. A layer (form.h) sees
// all that the program asks of the toolkit first.
[[noreturn]] void start(const Project& project, SurfaceLayer* layer = nullptr);

}  // namespace jadwal::platform
