/*
 * Creates the file system class that the header chose for the platform.
 */
#include "apps/setuppack/ToolFileSystem.h"

namespace sp {

std::unique_ptr<FileSystem> MakeToolFileSystem() { return std::make_unique<NativeFileSystem>(); }

}  // namespace sp
