// The destination before the expansion: which entry keeps the user's "sites.ini", and the backups of the
// files that the archive will replace. The plan is made by looking only; then the backups are made, and
// the first one that cannot be made ends the run before anything has been expanded. An entry whose name
// would leave the destination ends the run before the plan looks at anything: a backup moves files, and
// such a name would have it move one from outside.
#include "archive/ArchiveErrors.h"
#include "archive/EntryNames.h"
#include "base/PlatformErrors.h"
#include "format/WindowsNames.h"
#include "setup/InstallEngine.h"
#include "setup/InstallErrors.h"

namespace sp {
namespace {

// A backup's path is longer than its file's by "Backup\": for a file near the system's limit it passes
// it, and the file could not be moved there. That is known from the names alone, so the plan refuses it
// before any backup has moved a file, rather than the backups stopping half-way.
void RefuseBackupPastPathLimit(const std::string& file, const std::string& backup) {
    static_assert(kMaxPathLength == 259, "the message names the limit");
    if (backup.size() > kMaxPathLength)
        throw InstallFailure(file, "cannot be backed up: its backup's path would be longer than the 259 characters a "
                                   "path may have");
}

}  // namespace

InstallEngine::DestinationPlan InstallEngine::PlanDestination(const EntryList& entries,
                                                              const std::string& backupDirectory) {
    DestinationPlan plan;
    for (size_t i = 0; i < entries.Count(); ++i) {
        const std::string& name = entries[i].text;
        if (EntryNameClimbsOut(name)) throw EUnsafeEntryName(name);
        if (AsciiUpper(name) == "SITES.INI" && services_.fileSystem.FileExists(DestDir + "sites.ini")) {
            plan.kept = static_cast<int>(i);
            continue;
        }
        if (!BackupFiles || !NeedsBackup(entries[i], backupDirectory)) continue;
        RefuseBackupPastPathLimit(DestDir + name, backupDirectory + name);
        plan.backups.push_back(name);
    }
    return plan;
}

// A file in place is backed up, unless it is this setup's own copy of the entry and a backup of that name
// is there already: then the file was left by a run of this setup that did not finish, or by an earlier
// installation of the same files, and the backup (perhaps the user's only copy of their own file) must not
// give way to it. A run that fails after its backups leaves the setup's files in their places, so without
// this a second attempt would move them over the backups the first one made.
bool InstallEngine::NeedsBackup(const EntryList::Item& entry, const std::string& backupDirectory) {
    FileSystem& fileSystem = services_.fileSystem;
    const std::string path = DestDir + entry.text;
    if (!fileSystem.FileExists(path)) return false;
    return !entry.info || !fileSystem.FileExists(backupDirectory + entry.text) || !IsEntryCopy(path, *entry.info);
}

// The setup's copy of an entry has the entry's size and, to the two seconds of the archive's time stamps,
// its last-write time. (Both are local times by the rule of the time's own day, so a change of the clocks
// between the runs leaves the copy's time as it was: Win32LocalTime.)
bool InstallEngine::IsEntryCopy(const std::string& path, const TCompressedFileInfo& info) {
    FileSystem& fileSystem = services_.fileSystem;
    if (fileSystem.GetDosDateTime(path) != static_cast<uint32_t>(info.DateTime)) return false;
    try {
        return fileSystem.Open(path, FileOpenMode::Read)->Size() == info.ExpandedSize;
    } catch (const Exception&) {
        return false;  // the backup is then tried, and names the file if it cannot be made
    }
}

void InstallEngine::MakeBackups(const std::vector<std::string>& names, const std::string& backupDirectory) {
    for (const auto& name : names) MakeBackup(DestDir + name, backupDirectory + name);
}

// Moves one file under its archive name below the backup directory, making the folders the name needs.
// An older backup of the same name gives way in the same rename, so that it is still there when the
// file cannot be moved (in use, or either of them read-only).
void InstallEngine::MakeBackup(const std::string& file, const std::string& backup) {
    FileSystem& fileSystem = services_.fileSystem;
    try {
        Comp.CreateDirectoryPath(ExtractFilePath(backup));
    } catch (const EInOutError& error) {
        throw InstallFailure(file, "cannot be backed up: " + error.Message());
    }
    if (fileSystem.MoveFileReplacing(file, backup)) return;
    if (fileSystem.FileExists(backup))
        throw InstallFailure(file, "cannot be backed up: the older backup " + backup +
                                       " cannot be replaced (is either of them in use or read-only?)");
    throw InstallFailure(file, "cannot be moved to the backup " + backup + " (is it in use?)");
}

}  // namespace sp
