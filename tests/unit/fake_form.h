// A form that records what the program asks of the runtime.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime.h"

namespace jadwal::testing {

// Counts each putText call, failing ones too, while a put changes content only when it succeeds.
// Tests can thus tell an attempted write from a completed one.
class FakeTextBox : public platform::TextBox {
 public:
  explicit FakeTextBox(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  platform::Status putText(std::u16string_view text) override {
    ++puts;
    if (failPuts) return platform::Status::failed;
    content = text;
    return platform::Status::ok;
  }

  std::u16string content;
  int puts = 0;
  bool failPuts = false;

 private:
  std::string name_;
};

// Thrown by FakeForm::end and raise so that a test sees that nothing runs
// after them.
struct Ended {};
// Holds its own copies of the error's texts, so they stay valid while the exception unwinds the
// code that raised it.
struct Raised {
  std::string control;
  std::string description;
};

class FakeForm : public platform::Form {
 public:
  struct Question {
    std::u16string prompt;
    int flags;
    std::u16string title;
  };

  platform::TextBox& textBox(std::string_view control) override {
    // raise never returns, so the reference below is handed out only when the name matches the one
    // box this form has.
    if (control != resultBox.name()) raise({control, "no such text box"});
    return resultBox;
  }
  int messageBox(std::u16string_view prompt, int flags,
                 std::u16string_view title) override {
    questions.push_back({std::u16string(prompt), flags, std::u16string(title)});
    return answer;
  }
  [[noreturn]] void end() override {
    ++ends;
    throw Ended{};
  }
  [[noreturn]] void raise(const platform::RuntimeError& error) override {
    throw Raised{std::string(error.control), std::string(error.description)};
  }

  FakeTextBox resultBox{"txthasil"};
  std::vector<Question> questions;
  // Cancel by default, so a question returns to its caller unless a test sets another answer.
  int answer = platform::box::answerCancel;
  int ends = 0;
};

}  // namespace jadwal::testing
