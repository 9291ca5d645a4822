#include "format/InstallFolders.h"

#include "platform/FileSystem.h"

namespace sp {
namespace {

std::string WithoutTrailingBackslashes(std::string path) {
    DropTrailingBackslashes(path);
    return path;
}

}  // namespace

ForbiddenFolder ForbiddenInstallFolder(const std::string& folder, const std::string& windowsDirectory) {
    const std::string bare = WithoutTrailingBackslashes(folder);
    if (bare.size() <= 2) return ForbiddenFolder::DriveRoot;
    if (SameTextAscii(bare, WithoutTrailingBackslashes(windowsDirectory))) return ForbiddenFolder::WindowsFolder;
    return ForbiddenFolder::None;
}

}  // namespace sp
