#include "setup/SetupPaths.h"

#include "platform/RegistryAccessor.h"

namespace sp {

bool ForceDirectories(FileSystem& fileSystem, const std::string& path) {
    std::string directory = path;
    while (!directory.empty() && directory.back() == '\\') directory.pop_back();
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
