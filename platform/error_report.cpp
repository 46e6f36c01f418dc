#include "platform/error_report.h"

#include "platform/runtime.h"

namespace jadwal::platform {

std::u16string errorReportText(const RuntimeError& error) {
  // Our messages are plain ASCII, so widening byte by byte is exact.
  const std::string text = std::string("Run-time error in ") + error.what();
  return std::u16string(text.begin(), text.end());
}

}  // namespace jadwal::platform
