#include "components/Link.h"

#include "platform/RegistryAccessor.h"

namespace sp {

TLink::TLink(Registry& registry, FileSystem& fileSystem, ShellLinks& shellLinks)
    : registry_(registry), fileSystem_(fileSystem), shellLinks_(shellLinks) {}

std::string TLink::GetShellFolder(const std::string& name) {
    TRegistry reg(registry_);
    reg.SetRootKey(RegistryRoot::CurrentUser);
    if (!reg.OpenKey(kShellFoldersKey, false))
        throw ERegistryException(std::string("Folder key \"") + kShellFoldersKey + "\" not found");
    std::string folder = reg.ReadString(name);
    if (folder.empty()) throw ERegistryException("\"" + name + "\" item not found in registry");
    reg.CloseKey();
    return folder;
}

std::string TLink::ResolveLinkFolder() {
    const auto slash = LinkFolder.find('\\');
    if (slash == std::string::npos) return GetShellFolder(LinkFolder) + "\\";
    // Only the part before the first backslash is a registry value name: "Programs\Tools\Extra"
    // gives the Programs path followed by "\Tools\Extra\".
    return GetShellFolder(LinkFolder.substr(0, slash)) + "\\" + LinkFolder.substr(slash + 1) + "\\";
}

void TLink::ForceDirectories(const std::string& path) {
    std::string dir = path;
    DropTrailingBackslashes(dir);
    if (dir.size() < 3 || fileSystem_.DirectoryExists(dir) || ExtractFilePath(dir) == dir) return;
    ForceDirectories(ExtractFilePath(dir));
    fileSystem_.CreateDirectory(dir);
}

std::string TLink::CreateLink() {
    bool saved = false;
    return CreateLink(saved);
}

std::string TLink::CreateLink(bool& saved) {
    const std::string folder = ResolveLinkFolder();

    TLinkData data;
    data.FileName = FileName;
    data.Description = Description;
    data.Options = Options;
    data.Arguments = Arguments;
    data.WorkDir = ExtractFilePath(FileName);

    if (!fileSystem_.DirectoryExists(folder)) ForceDirectories(folder);
    const std::string linkPath = folder + Description + ".lnk";
    saved = !StatusFailed(shellLinks_.WriteShellLink(linkPath, data));
    return linkPath;
}

}  // namespace sp
