#pragma once
// The predefined registry key of each root the system names, and the access flag that opens a key in a
// view.
#include "platform/Registry.h"
#include "platform/win32/Win32Api.h"

namespace sp {

HKEY Win32RootKey(RegistryRoot root);
REGSAM Win32ViewAccess(RegistryView view);

}  // namespace sp
