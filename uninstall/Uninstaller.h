#pragma once
// The uninstaller: given the install log's path, it asks once and then removes what the log lists.
#include <string>

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Removal.h"

namespace sp {

// Exit status of the uninstaller.
enum class UninstallStatus : int {
    Removed = 0,     // everything the log lists is gone
    LogProblem = 1,  // no usable install log: nothing was changed
    Incomplete = 2,  // some of it could not be removed
    Cancelled = 3,   // the user said No: nothing was changed
};

struct UninstallServices {
    FileSystem& fileSystem;
    Registry& registry;
    Removal& removal;
    Dialogs& dialogs;
};

// Reads the log, asks "Remove <AppName> and all of its components?", removes, and shows a summary.
// A missing, unreadable or foreign log is reported in a box and changes nothing. Closing the question
// without an answer counts as No.
UninstallStatus RunUninstall(UninstallServices& services, const std::string& logPath);

}  // namespace sp
