/*
 * Creates missing folders from the top down by recursing to the parent first.
 */
#include "setup/SetupPaths.h"

namespace sp {

bool ForceDirectories(FileSystem& fileSystem, const std::string& path) {
    std::string directory = path;
    while (!directory.empty() && directory.back() == '\\') directory.pop_back();
    // Ends the recursion: "C:\a" leads to "C:", which is shorter than three characters and counts
    // as present.
    if (directory.size() < 3 || fileSystem.DirectoryExists(directory) || ExtractFilePath(directory) == directory)
        return true;
    return ForceDirectories(fileSystem, ExtractFilePath(directory)) && fileSystem.CreateDirectory(directory);
}

}  // namespace sp
