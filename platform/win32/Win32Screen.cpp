/*
 * Asks the system for the current size on every call.
 */
#include "platform/win32/Win32Screen.h"

#include "platform/win32/Win32Api.h"

namespace sp {

int Win32Screen::Width() { return GetSystemMetrics(SM_CXSCREEN); }
int Win32Screen::Height() { return GetSystemMetrics(SM_CYSCREEN); }

}  // namespace sp
