#include "platform/win32/Win32Dpi.h"

#include "platform/win32/Win32SystemFunction.h"

namespace sp {
namespace {

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// GetDpiForMonitor lives in shcore.dll (Windows 8.1), which the program does not import: loaded here
// once and kept, as the system keeps what it loads.
int MonitorDpi(HMONITOR monitor) {
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpi = LibraryFunction<GetDpiForMonitorFn>(
        LoadLibraryExA("shcore.dll", nullptr, kLoadFromSystem32), "GetDpiForMonitor");
    if (!getDpi || !monitor) return 0;
    UINT x = 0, y = 0;
    return getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y) == S_OK ? static_cast<int>(y) : 0;
}

}  // namespace

int DpiOfWindow(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpi = SystemFunction<GetDpiForWindowFn>("user32.dll", "GetDpiForWindow");
    if (getDpi && window)
        if (const UINT dpi = getDpi(window)) return static_cast<int>(dpi);
    if (const int dpi = MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY))) return dpi;
    return ScreenDpi();
}

int DpiAtPoint(POINT point) {
    if (const int dpi = MonitorDpi(MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY))) return dpi;
    return ScreenDpi();
}

}  // namespace sp
