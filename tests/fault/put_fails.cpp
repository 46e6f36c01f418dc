// jadwal's window with a result box whose every put fails: the runtime must
// report the raised error and end the program with its failure exit code.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "platform/runtime.h"
#include "window/form1.h"
#include "window/handlers.h"

namespace {

using namespace jadwal;

class FailingTextBox : public platform::TextBox {
 public:
  explicit FailingTextBox(platform::TextBox& real) : real_(real) {}
  std::string_view name() const override { return real_.name(); }
  platform::Status putText(std::u16string_view) override {
    return platform::Status::failed;
  }

 private:
  platform::TextBox& real_;
};

class FailingForm : public platform::Form {
 public:
  explicit FailingForm(platform::Form& real) : real_(real) {}
  platform::TextBox& textBox(std::string_view control) override {
    box_.emplace(real_.textBox(control));
    return *box_;
  }
  int messageBox(std::u16string_view prompt, int flags,
                 std::u16string_view title) override {
    return real_.messageBox(prompt, flags, title);
  }
  // GCC does not see that the virtual calls do not return.
  [[noreturn]] void end() override {
    real_.end();
    std::abort();
  }
  [[noreturn]] void raise(const platform::RuntimeError& error) override {
    real_.raise(error);
    std::abort();
  }

 private:
  platform::Form& real_;
  std::optional<FailingTextBox> box_;
};

template <platform::Handler real>
void failing(platform::Form& form) {
  FailingForm failingForm(form);
  real(failingForm);
}

// Each day button's own handler, wrapped; matched to the bindings by name.
struct Wrapped {
  std::string_view control;
  platform::Handler real;
  platform::Handler failing;
};

template <platform::Handler real>
constexpr Wrapped wrapped(std::string_view control) {
  return {control, real, failing<real>};
}

constexpr Wrapped days[] = {
    wrapped<window::cmdsenin_Click>("cmdsenin"),
    wrapped<window::cmdsenin2_Click>("cmdsenin2"),
    wrapped<window::cmdselasa_Click>("cmdselasa"),
    wrapped<window::cmdrabu_Click>("cmdrabu"),
    wrapped<window::cmdrabu2_Click>("cmdrabu2"),
    wrapped<window::cmdkamis_Click>("cmdkamis"),
    wrapped<window::cmdjumat_Click>("cmdjumat"),
    wrapped<window::cmdsabtu_Click>("cmdsabtu"),
    wrapped<window::cmdminggu_Click>("cmdminggu"),
};

constexpr auto bindings = [] {
  auto table = window::bindings;
  for (const Wrapped& day : days) {
    const auto binding =
        std::find_if(table.begin(), table.end(),
                     [&](const auto& b) { return b.control == day.control; });
    // Not a constant expression, so not compiled, if the day has no
    // binding or its binding runs another handler.
    if (binding == table.end() || binding->handler != day.real) std::abort();
    binding->handler = day.failing;
  }
  return table;
}();

}  // namespace

int main() { platform::start({window::Form1, bindings}); }
