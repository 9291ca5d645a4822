#pragma once
// Directory creation as the wizard needs it.
#include <string>

#include "platform/FileSystem.h"

namespace sp {

// Creates a directory together with every missing parent; false when one of them cannot be made.
bool ForceDirectories(FileSystem& fileSystem, const std::string& path);

}  // namespace sp
