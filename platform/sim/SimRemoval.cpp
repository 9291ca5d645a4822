/*
 * Answers the removal calls from the simulated registry and file system; files and empty
 * directories go through the same call, told apart by its last argument.
 */
#include "platform/sim/SimRemoval.h"

namespace sp::sim {

bool SimRemoval::DeleteRegistryKey(RegistryRoot root, const std::string& path) {
    return registry_.KeyExists(root, path) && registry_.DeleteKey(root, path);
}

RemovalResult SimRemoval::RemoveFile(const std::string& base, const std::string& relative) {
    return fileSystem_.RemoveThroughHandle(base, relative, false);
}

RemovalResult SimRemoval::RemoveEmptyDirectory(const std::string& base, const std::string& relative) {
    return fileSystem_.RemoveThroughHandle(base, relative, true);
}

}  // namespace sp::sim
