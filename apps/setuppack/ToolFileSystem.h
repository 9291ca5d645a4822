#pragma once
// The file system of the machine the tool runs on.
#include <memory>

#include "platform/FileSystem.h"

namespace sp {

std::unique_ptr<FileSystem> MakeToolFileSystem();

}  // namespace sp
