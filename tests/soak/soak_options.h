// The command line both soak drivers take:
//   --presses N --question-every N --warmup N --leak KIND
// KIND names one of the driver's own leak controls.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace jadwal::soak {

template <typename Leak>
struct Options {
  long presses = 100000;
  long questionEvery = 1000;
  long warmup = 2000;
  Leak leak = Leak::none;
  long leakEvery = 10;
};

// Ends the process with exit code 2 on an option it does not know.
template <typename Leak>
Options<Leak> parseOptions(
    int argc, char** argv,
    std::initializer_list<std::pair<std::string_view, Leak>> leaks) {
  Options<Leak> options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--presses") {
      options.presses = std::atol(value);
    } else if (name == "--question-every") {
      options.questionEvery = std::atol(value);
    } else if (name == "--warmup") {
      options.warmup = std::atol(value);
    } else if (name == "--leak") {
      options.leak = Leak::none;
      for (const auto& [kind, leak] : leaks)
        if (kind == value) options.leak = leak;
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      std::exit(2);
    }
  }
  return options;
}

}  // namespace jadwal::soak
