#pragma once
// Paths as the setup needs them: directory creation, the program-files directory, the default destination.
#include <string>

#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace sp {

// Why the setup will not install into folder ("" when it will); folder is made canonical on the way ('\'
// for '/', no trailing backslash). It must be a full path on a drive (C:\Folder) whose parts are each one
// folder name as they stand, and neither a drive's root nor the Windows folder
// (windowsDirectory), whose log the uninstaller would refuse. The command line's destination, the
// wizard's and the product's default are held to it before anything is made.
std::string DestinationFault(std::string& folder, const std::string& windowsDirectory);

// Creates a directory together with every missing parent; false when one of them cannot be made.
bool ForceDirectories(FileSystem& fileSystem, const std::string& path);

// The program-files directory as the registry holds it ("ProgramFilesDir" below
// HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion); "C:\Program Files" when it cannot be read.
std::string ProgramFilesDirectory(Registry& registry);

// The setting TargetPath made a destination: its first character, whatever it is, stands for the
// program-files directory.
std::string ExpandTargetPath(const std::string& stored, const std::string& programFiles);

}  // namespace sp
