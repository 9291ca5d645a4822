#include "uninstall/UninstallRun.h"

#include "uninstall/PlainPath.h"

namespace sp {
namespace {

enum class FileRemoval { Removed, AlreadyGone, Failed };

FileRemoval RemoveFile(FileSystem& fileSystem, const std::string& path) {
    const auto attributes = fileSystem.GetAttributes(path);
    if (!attributes) return FileRemoval::AlreadyGone;
    if ((*attributes & kFileAttributeDirectory) != 0) return FileRemoval::Failed;
    if (fileSystem.DeleteFile(path)) return FileRemoval::Removed;
    if ((*attributes & kFileAttributeReadOnly) == 0) return FileRemoval::Failed;
    if (!fileSystem.SetAttributes(path, *attributes & ~kFileAttributeReadOnly)) return FileRemoval::Failed;
    if (fileSystem.DeleteFile(path)) return FileRemoval::Removed;
    fileSystem.SetAttributes(path, *attributes);
    return FileRemoval::Failed;
}

void RemoveListedFile(FileSystem& fileSystem, const std::string& path, UninstallOutcome& outcome) {
    switch (RemoveFile(fileSystem, path)) {
        case FileRemoval::Removed: ++outcome.filesRemoved; break;
        case FileRemoval::AlreadyGone: ++outcome.filesAlreadyGone; break;
        case FileRemoval::Failed: outcome.notRemoved.push_back(path); break;
    }
}

void RemoveKey(const RegistryKeyName& key, Registry& registry, Removal& removal, UninstallOutcome& outcome) {
    if (removal.DeleteRegistryKey(key.root, key.path)) return;
    if (registry.OpenKey(key.root, key.path, false)) outcome.notRemoved.push_back(FullKeyName(key));
}

void RemoveFolderIfEmpty(const std::string& directory, FileSystem& fileSystem, Removal& removal,
                         UninstallOutcome& outcome) {
    if (!IsPlainFullPath(directory) || !fileSystem.DirectoryExists(directory)) return;
    if (!fileSystem.Files(directory).empty() || !fileSystem.SubDirectories(directory).empty()) {
        outcome.directoryNotEmpty = true;
        return;
    }
    if (removal.RemoveEmptyDirectory(directory))
        outcome.directoryRemoved = true;
    else
        outcome.notRemoved.push_back(directory);
}

}  // namespace

UninstallOutcome CarryOut(const UninstallPlan& plan, FileSystem& fileSystem, Registry& registry, Removal& removal) {
    UninstallOutcome outcome;
    outcome.refused = plan.refused;
    outcome.ftpHandlerLeft = plan.ftpHandlerLeft;
    for (const auto& path : plan.files) RemoveListedFile(fileSystem, path, outcome);
    for (const auto& key : plan.appPathKeys) RemoveKey(key, registry, removal, outcome);
    if (!outcome.Complete()) {
        outcome.logKept = true;
        return outcome;
    }
    if (plan.uninstallKey) RemoveKey(*plan.uninstallKey, registry, removal, outcome);
    if (!outcome.Complete()) {
        outcome.logKept = true;
        return outcome;
    }
    if (RemoveFile(fileSystem, plan.logPath) == FileRemoval::Failed) {
        outcome.notRemoved.push_back(plan.logPath);
        return outcome;
    }
    RemoveFolderIfEmpty(plan.directory, fileSystem, removal, outcome);
    return outcome;
}

}  // namespace sp
