#include "tests/soak/win32/resource_count.h"

#include <cstdio>

namespace jadwal::soak {

namespace {

BOOL CALLBACK countChild(HWND, LPARAM counter) {
  ++*reinterpret_cast<long*>(counter);
  return TRUE;
}

BOOL CALLBACK countOwnTopLevel(HWND window, LPARAM counter) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return TRUE;
  ++*reinterpret_cast<long*>(counter);
  // EnumChildWindows walks every descendant, not just the direct children.
  EnumChildWindows(window, countChild, counter);
  return TRUE;
}

}  // namespace

long countGdiObjects() {
  if (const DWORD reported =
          GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
    return static_cast<long>(reported);
  // Wine numbers GDI objects by a 16-bit index in the low word and accepts a
  // handle whose high word (the generation) is zero for any generation.
  long count = 0;
  for (ULONG_PTR index = 1; index <= 0xFFFF; ++index)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++count;
  return count;
}

long countWindows() {
  long count = 0;
  EnumWindows(countOwnTopLevel, reinterpret_cast<LPARAM>(&count));
  return count;
}

long countUserObjects() {
  if (const DWORD reported =
          GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))
    return static_cast<long>(reported);
  // Wine numbers menus, icons and cursors like GDI objects, from 0x20 in
  // steps of two, and takes a zero high word for any generation. Another
  // process's objects and free slots are refused without a server call.
  long count = countWindows();
  for (ULONG_PTR value = 0x20; value < 0x10000; value += 2) {
    const auto handle = reinterpret_cast<HANDLE>(value);
    if (IsMenu(static_cast<HMENU>(handle))) {
      ++count;
      continue;
    }
    ICONINFO info;
    if (GetIconInfo(static_cast<HICON>(handle), &info)) {
      // GetIconInfo hands out copies of the icon's bitmaps.
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
      ++count;
    }
  }
  return count;
}

long countKernelHandles() {
  DWORD reported = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &reported) && reported > 0)
    return static_cast<long>(reported);
  // Handle values are multiples of four, handed out from the bottom.
  long count = 0;
  for (ULONG_PTR value = 4; value < 0x40000; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

long long countPrivateBytes() {
  long long total = 0;
  MEMORY_BASIC_INFORMATION region;
  const char* address = nullptr;
  while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
      total += static_cast<long long>(region.RegionSize);
    const char* next =
        static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    if (next <= address) break;
    address = next;
  }
  return total;
}

ResourceCount countResources() {
  // Users first: probing icons makes and frees bitmap copies.
  const long users = countUserObjects();
  return {countGdiObjects(), users, countKernelHandles(), countPrivateBytes()};
}

std::string ResourceCount::describe() const {
  char text[160];
  std::snprintf(text, sizeof text,
                "gdi=%ld user=%ld handles=%ld private=%lld KiB", gdiObjects,
                userObjects, kernelHandles, privateBytes / 1024);
  return text;
}

}  // namespace jadwal::soak
