#pragma once
// The dots per inch that a window is drawn at, for windows laid out in pixels at 96 dpi.
#include "platform/win32/Win32Api.h"

namespace sp {

// The dpi of a window's monitor (GetDpiForWindow, Windows 10 1607 and later, looked up at run time),
// else of the monitor at a point (GetDpiForMonitor, Windows 8.1), else the screen's (LOGPIXELSY).
int DpiOfWindow(HWND window);
int DpiAtPoint(POINT point);

// A length of a 96 dpi layout at dpi, rounded.
inline int ScaleToDpi(int length, int dpi) { return MulDiv(length, dpi, 96); }

}  // namespace sp
