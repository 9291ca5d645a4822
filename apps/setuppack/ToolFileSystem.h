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
using NativeFileSystem = Win32FileSystem;
#else
using NativeFileSystem = PosixFileSystem;
#endif

std::unique_ptr<FileSystem> MakeToolFileSystem();

}  // namespace sp
