// How the runtime words an error that no handler caught.
#pragma once

#include <string>
#include <string_view>

namespace jadwal::platform {

struct RuntimeError;

inline constexpr std::u16string_view errorReportTitle = u"jadwal";

// "Run-time error in txthasil: setting its text failed", as UTF-16.
std::u16string errorReportText(const RuntimeError& error);

}  // namespace jadwal::platform
