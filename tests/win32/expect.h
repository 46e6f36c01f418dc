// The checks of the in-process Win32 tests: each failed expectation is
// printed and counted, and the test's exit code tells whether any failed.
#pragma once

#include <cstdio>
#include <string>

namespace jadwal::test {

class Expectations {
 public:
  void operator()(bool ok, const std::string& what) {
    if (ok) return;
    ++failures_;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  }

  // Prints the verdict; 0 if every expectation held, else 1.
  int verdict() const {
    std::fprintf(stderr, "%s\n", failures_ ? "failed" : "passed");
    return failures_ ? 1 : 0;
  }

 private:
  int failures_ = 0;
};

// One for the whole test program: its checks run on its one thread.
inline Expectations expect;

}  // namespace jadwal::test
