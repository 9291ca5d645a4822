#include "setup/SetupPaths.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "format/InstallFolders.h"
#include "platform/AnsiCharacters.h"
#include "platform/RegistryAccessor.h"

namespace sp {
namespace {

bool IsOnDrive(const std::string& folder) {
    return folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
           folder[2] == '\\';
}

// A part of a folder path that names one folder as it stands.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.back() == '.' || name.back() == ' ') return false;
    for (size_t at = 0; at < name.size(); at = NextCharacter(name, at)) {
        const char c = name[at];
        if (static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

bool HoldsPlainNames(const std::string& folder) {
    for (size_t begin = 3; begin <= folder.size();) {
        size_t end = FindCharacter(folder, '\\', begin);
        if (end == std::string::npos) end = folder.size();
        if (!IsPlainName(folder.substr(begin, end - begin))) return false;
        begin = end + 1;
    }
    return true;
}

}  // namespace

std::string DestinationFault(std::string& folder, const std::string& windowsDirectory) {
    std::replace(folder.begin(), folder.end(), '/', '\\');
    const std::string given = "the destination \"" + folder + "\" is ";
    DropTrailingBackslashes(folder, 3);
    if (!IsOnDrive(folder)) return given + "not a full path on a drive (C:\\Folder)";
    switch (ForbiddenInstallFolder(folder, windowsDirectory)) {
        case ForbiddenFolder::DriveRoot: return given + "the root of a drive, not a folder";
        case ForbiddenFolder::WindowsFolder: return given + "the Windows folder";
        case ForbiddenFolder::None: break;
    }
    return HoldsPlainNames(folder) ? "" : given + "not a plain folder path";
}

bool ForceDirectories(FileSystem& fileSystem, const std::string& path) {
    std::string directory = path;
    DropTrailingBackslashes(directory);
    if (directory.size() < 3 || fileSystem.DirectoryExists(directory) || ExtractFilePath(directory) == directory)
        return true;
    return ForceDirectories(fileSystem, ExtractFilePath(directory)) && fileSystem.CreateDirectory(directory);
}

std::string ProgramFilesDirectory(Registry& registry) {
    try {
        TRegistry accessor(registry);
        accessor.SetRootKey(RegistryRoot::LocalMachine);
        if (accessor.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion", false)) {
            std::string value = accessor.ReadString("ProgramFilesDir");
            if (!value.empty()) return value;
        }
    } catch (const ERegistryException&) {
    }
    return "C:\\Program Files";
}

std::string ExpandTargetPath(const std::string& stored, const std::string& programFiles) {
    return programFiles + (stored.empty() ? std::string() : stored.substr(1));
}

}  // namespace sp
