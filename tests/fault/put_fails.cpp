// jadwal's window with a result box whose every put fails: the runtime must
// report the raised error and end the program with its failure exit code.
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

constexpr std::array<platform::EventBinding, 10> bindings = [] {
  auto table = window::bindings;
  table[0].handler = failing<window::cmdsenin_Click>;
  table[1].handler = failing<window::cmdsenin2_Click>;
  table[2].handler = failing<window::cmdselasa_Click>;
  table[3].handler = failing<window::cmdrabu_Click>;
  table[4].handler = failing<window::cmdrabu2_Click>;
  table[5].handler = failing<window::cmdkamis_Click>;
  table[6].handler = failing<window::cmdjumat_Click>;
  table[7].handler = failing<window::cmdsabtu_Click>;
  table[8].handler = failing<window::cmdminggu_Click>;
  return table;
}();

}  // namespace

int main() { platform::start({window::Form1, bindings}); }
