/*
 * Ties COM on the constructing thread to the lifetime of one object.
 */
#include "platform/win32/Win32ComScope.h"

#include <objbase.h>

namespace sp {

Win32ComScope::Win32ComScope() { static_cast<void>(CoInitialize(nullptr)); }

Win32ComScope::~Win32ComScope() { CoUninitialize(); }

}  // namespace sp
