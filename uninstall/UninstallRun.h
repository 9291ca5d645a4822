#pragma once
// Carrying out an uninstall plan.
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Removal.h"
#include "uninstall/UninstallPlan.h"

namespace sp {

struct UninstallOutcome {
    int filesRemoved = 0;
    int filesAlreadyGone = 0;                // named by the log, but no longer there
    std::vector<std::string> notRemoved;     // files, keys and folders of the installation that could not be removed
    std::vector<RefusedPath> refused;        // log paths left alone, with the reason
    std::optional<ForeignEntry> foreignEntry;  // the entry "AppName: " names belongs to another log: left alone
    std::vector<RegistryKeyName> otherProductsEntries;  // entries of other names that name this log: left alone
    std::vector<RegistryKeyName> unreadableEntries;     // entries of other names that cannot be opened: left alone
    bool appNameNoKeyName = false;           // "AppName: " could stand for more than one key: no entry touched
    std::vector<std::string> keptFolders;    // folders of the installation that still hold other things
    bool logIncomplete = false;              // the log lacks its last line: files of an earlier run may be left
    std::vector<std::string> leftInFolder;   // with logIncomplete: what is still below the installation's folder
    bool leftInFolderMore = false;           // ... and more than that
    bool logKept = false;                    // kept, with the uninstall entry, to run the uninstall again
    bool entryNotRestored = false;           // the uninstall entry was deleted and could not be written back
    bool directoryRemoved = false;
    bool directoryNotEmpty = false;          // the installation's folder still holds other files
    FtpHandler ftpHandler = FtpHandler::NotThisInstallation;
    bool copiesElsewhere = false;            // the log's copies all lie outside its folder: it and the entry stay
    // Nothing of the installation is left that the uninstaller knows of.
    bool Complete() const { return notRemoved.empty() && !logIncomplete && !entryNotRestored && !copiesElsewhere; }
};

// Removes the plan's files through the removal service (one handle each; a path through a junction or
// link is refused then and there), then its application-path keys, then the folders below the
// installation's folder that are empty now, deepest first. Only when all of that worked, nothing of the
// plan was unreadable and the log is complete: the uninstall key, then the install log (the key is
// written back when the log cannot go), then the installation's folder if nothing else is left in it.
// Otherwise the log and the uninstall key stay, so that the uninstall can be run again once whatever held
// a file, or kept a key from being read, is put right. A key that could not be deleted and cannot be
// opened either is not removed.
UninstallOutcome CarryOut(const UninstallPlan& plan, FileSystem& fileSystem, Registry& registry, Removal& removal);

}  // namespace sp
