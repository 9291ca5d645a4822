/*
 * Asks the system metrics afresh at each call, so a changed resolution shows.
 */
#include "ui/win32/Win32Screen.h"

#include "ui/win32/WindowsApi.h"

namespace sp::ui::win32 {

int Win32Screen::Width() { return GetSystemMetrics(SM_CXSCREEN); }

int Win32Screen::Height() { return GetSystemMetrics(SM_CYSCREEN); }

}  // namespace sp::ui::win32
