#pragma once
// Carrying out an uninstall plan.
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
    std::vector<std::string> notRemoved;     // files, keys and folders that could not be removed
    std::vector<std::string> refused;        // log paths left alone (not plain full paths)
    bool logKept = false;                    // kept, with the uninstall entry, to run the uninstall again
    bool directoryRemoved = false;
    bool directoryNotEmpty = false;          // the installation's folder still holds other files
    bool ftpHandlerLeft = false;
    bool Complete() const { return notRemoved.empty(); }
};

// Removes the plan's files (a read-only file loses that attribute first), then its application-path keys.
// Only when all of that worked: the uninstall key, then the install log, then the installation's folder if
// nothing else is left in it. Otherwise the log and the uninstall key stay, so that the uninstall can be
// run again once whatever held a file is closed.
UninstallOutcome CarryOut(const UninstallPlan& plan, FileSystem& fileSystem, Registry& registry, Removal& removal);

}  // namespace sp
