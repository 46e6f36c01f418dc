// Force-included (-include) into a second build of the Win32 runtime, for
// the start-failure tests: the calls that start the program, and the one that
// shows the exit question, reach Windows through these stand-ins
// (start_fails.cpp), each program of which makes one of them fail.
#pragma once

#include <windows.h>

namespace jadwal::fault {

ATOM registerClassExW(const WNDCLASSEXW* windowClass);
HWND createWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName,
                     DWORD style, int left, int top, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter);
BOOL getMessageW(MSG* message, HWND window, UINT first, UINT last);
int messageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

}  // namespace jadwal::fault

#define RegisterClassExW ::jadwal::fault::registerClassExW
#define CreateWindowExW ::jadwal::fault::createWindowExW
#define GetMessageW ::jadwal::fault::getMessageW
#define MessageBoxW ::jadwal::fault::messageBoxW
