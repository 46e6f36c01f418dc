#include "platform/error_report.h"

#include "platform/runtime.h"

namespace jadwal::platform {

std::u16string errorReportText(const RuntimeError& error) {
  // Our messages are plain ASCII, so widening byte by byte is exact.
  std::u16string text = u"Run-time error in ";
  text.append(error.control.begin(), error.control.end());
  text += u": ";
  text.append(error.description.begin(), error.description.end());
  return text;
}

}  // namespace jadwal::platform
