#pragma once
// Whose an install log already in a destination is. Every setup keeps its record as "install.log" in its
// folder, so a product installed into the folder of another would take the place of that product's log,
// and the other product could no longer be uninstalled; the run asks before it writes anything.
#include <optional>
#include <string>

#include "platform/FileSystem.h"

namespace sp {

// The product that the log at path names on its "AppName: " line; nothing when there is no such log or
// it cannot be read.
std::optional<std::string> InstallLogOwner(FileSystem& files, const std::string& path);

}  // namespace sp
