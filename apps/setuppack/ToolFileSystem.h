#pragma once
// The file system of the machine the tool runs on.
#include <memory>

#include "platform/FileSystem.h"
#ifdef _WIN32
#include "platform/win32/Win32FileSystem.h"
#else
#include "platform/posix/PosixFileSystem.h"
#endif

namespace sp {

#ifdef _WIN32
// The Windows file system as the setup's, but a file time a DOS date cannot hold is the nearer end of
// what it holds, as on Linux (the system's conversion gives no date after 2107).
class ToolWin32FileSystem : public Win32FileSystem {
public:
    std::optional<uint32_t> GetDosDateTime(const std::string& path) override;
};
using NativeFileSystem = ToolWin32FileSystem;
#else
using NativeFileSystem = PosixFileSystem;
#endif

std::unique_ptr<FileSystem> MakeToolFileSystem();

}  // namespace sp
