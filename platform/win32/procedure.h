// A function that a DLL of some systems lacks, looked up at run time so that
// the program still starts where it is missing.
#pragma once

#include <windows.h>

namespace jadwal::platform::win32 {

// The function of that name in `module`, as a `Function` pointer; null where
// the module or the function is missing.
template <typename Function>
Function procedure(HMODULE module, const char* name) {
  // Through void*: GCC warns of a cast between unrelated function types.
  return module ? reinterpret_cast<Function>(
                      reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

}  // namespace jadwal::platform::win32
