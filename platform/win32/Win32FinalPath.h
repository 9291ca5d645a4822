#pragma once
// Where a file or folder really is.
#include <string>

#include "platform/win32/Win32Api.h"

namespace sp {

// The path the handle's file really has ("C:\A\B", "\\server\share\A"), every junction and link on the
// way resolved; "" when the system cannot tell.
std::string FinalPath(HANDLE handle);

}  // namespace sp
