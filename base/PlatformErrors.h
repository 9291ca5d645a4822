#pragma once
// Failures of the platform beneath the system: streams, files, resources, the registry and windows.
#include "base/Exception.h"

namespace sp {

SP_FIXED_MESSAGE_EXCEPTION(EReadError, "Stream read error");
SP_FIXED_MESSAGE_EXCEPTION(EWriteError, "Stream write error");
// A file system operation failed (directory creation, opening, measuring, moving ...).
SP_MESSAGE_EXCEPTION(EInOutError);
// A file could not be created or opened.
SP_MESSAGE_EXCEPTION(EFCreateError);
// A resource of a module could not be found.
SP_MESSAGE_EXCEPTION(EResNotFound);
// A registry key could not be opened or read.
SP_MESSAGE_EXCEPTION(ERegistryException);
// A window of the program's own could not be created.
SP_MESSAGE_EXCEPTION(EWindowError);

}  // namespace sp
