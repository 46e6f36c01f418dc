// What a Windows process holds, counted from inside it in ways that also
// work under Wine 8, where GetGuiResources and GetProcessHandleCount answer 0.
#pragma once

#include <windows.h>

#include <string>

namespace jadwal::soak {

struct ResourceCount {
  long gdiObjects = 0;         // every live GDI object, stock ones included
  long userObjects = 0;        // this process's windows, children included
  long kernelHandles = 0;      // open kernel handles
  long long privateBytes = 0;  // committed private memory

  std::string describe() const;
};

ResourceCount countResources();

// GetGuiResources when the system answers it, else by probing handle values.
long countGdiObjects();
long countWindows();
long countUserObjects();
long countKernelHandles();
long long countPrivateBytes();

}  // namespace jadwal::soak
