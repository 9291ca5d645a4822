#pragma once
// The predefined registry key of each root the system names.
#include "platform/Registry.h"
#include "platform/win32/Win32Api.h"

namespace sp {

HKEY Win32RootKey(RegistryRoot root);

}  // namespace sp
