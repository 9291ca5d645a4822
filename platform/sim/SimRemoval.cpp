#include "platform/sim/SimRemoval.h"

namespace sp::sim {

bool SimRemoval::HoldFolder(const std::string& base) {
    const std::string resolved = fileSystem_.FinalPath(base);
    if (resolved.empty() || !fileSystem_.DirectoryExists(resolved)) return false;
    held_[AsciiUpper(base)] = resolved;
    return true;
}

std::optional<std::string> SimRemoval::HeldPath(const std::string& base) const {
    const auto found = held_.find(AsciiUpper(base));
    if (found == held_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::vector<std::string>> SimRemoval::SubKeyNames(RegistryView view, RegistryRoot root,
                                                                const std::string& path) {
    const std::string key = registry_.KeyPathInView(view, root, path);
    if (registry_.IsUnopenable(root, key)) return std::nullopt;
    return registry_.SubkeyNames(root, key);
}

bool SimRemoval::DeleteRegistryKey(RegistryView view, RegistryRoot root, const std::string& path) {
    // As the system's: a key with subkeys stays.
    const std::string key = registry_.KeyPathInView(view, root, path);
    return registry_.KeyExists(root, key) && !registry_.IsUnopenable(root, key) && !registry_.HasSubkeys(root, key) &&
           registry_.DeleteKey(root, key);
}

RemovalResult SimRemoval::RemoveFile(const std::string& base, const std::string& relative) {
    return fileSystem_.RemoveThroughHandle(base, relative, false, HeldPath(base));
}

RemovalResult SimRemoval::RemoveEmptyDirectory(const std::string& base, const std::string& relative) {
    return fileSystem_.RemoveThroughHandle(base, relative, true, HeldPath(base));
}

}  // namespace sp::sim
