#pragma once
// Paths as the setup needs them: directory creation, the program-files directory, the default destination.
#include <string>

#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace sp {

// Creates a directory together with every missing parent; false when one of them cannot be made.
bool ForceDirectories(FileSystem& fileSystem, const std::string& path);

// The program-files directory as the registry holds it ("ProgramFilesDir" below
// HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion); "C:\Program Files" when it cannot be read.
std::string ProgramFilesDirectory(Registry& registry);

// The setting TargetPath made a destination: its first character, whatever it is, stands for the
// program-files directory.
std::string ExpandTargetPath(const std::string& stored, const std::string& programFiles);

}  // namespace sp
