// The destination before the expansion: which entry keeps the user's "sites.ini", and the backups of the
// files that the archive will replace. The plan is made by looking only; then the backups are made, and
// the first one that cannot be made ends the run before anything has been expanded.
#include "base/PlatformErrors.h"
#include "setup/InstallEngine.h"
#include "setup/InstallErrors.h"

namespace sp {

InstallEngine::DestinationPlan InstallEngine::PlanDestination(const EntryList& entries) {
    FileSystem& fileSystem = services_.fileSystem;
    DestinationPlan plan;
    for (size_t i = 0; i < entries.Count(); ++i) {
        const std::string& name = entries[i].text;
        if (AsciiUpper(name) == "SITES.INI" && fileSystem.FileExists(DestDir + "sites.ini")) {
            plan.kept = static_cast<int>(i);
            continue;
        }
        if (BackupFiles && fileSystem.FileExists(DestDir + name)) plan.backups.push_back(name);
    }
    return plan;
}

void InstallEngine::MakeBackups(const std::vector<std::string>& names, const std::string& backupDirectory) {
    for (const auto& name : names) MakeBackup(DestDir + name, backupDirectory + name);
}

// Moves one file under its archive name below the backup directory, making the folders the name needs.
// An older backup of the same name gives way.
void InstallEngine::MakeBackup(const std::string& file, const std::string& backup) {
    FileSystem& fileSystem = services_.fileSystem;
    try {
        Comp.CreateDirectoryPath(ExtractFilePath(backup));
    } catch (const EInOutError& error) {
        throw InstallFailure(file, "cannot be backed up: " + error.Message());
    }
    if (fileSystem.FileExists(backup) && !fileSystem.DeleteFile(backup))
        throw InstallFailure(file, "cannot be backed up: the older backup " + backup + " cannot be replaced");
    if (!fileSystem.MoveFile(file, backup))
        throw InstallFailure(file, "cannot be moved to the backup " + backup + " (is it in use?)");
}

}  // namespace sp
