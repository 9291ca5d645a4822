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
    Removed = 0,     // everything of the installation is gone
    LogProblem = 1,  // no usable install log, or one the uninstaller will not act on: nothing was changed
    Incomplete = 2,  // some of it could not be removed, or the log is of an installation that did not finish
    Cancelled = 3,   // the user said No: nothing was changed
    Refused = 4,     // everything of the installation is gone; the log also named things that are not its
                     // own (another folder, another product's entry), which were left alone
};

struct UninstallServices {
    FileSystem& fileSystem;
    Registry& registry;
    Removal& removal;
    Dialogs& dialogs;
};

// Ask: the question and the boxes. Quiet (unnorv /S): no question and no box at all; the exit status
// alone tells the outcome (Removed only when nothing of the installation is left; never Cancelled).
enum class UninstallMode { Ask, Quiet };

// Holds the log's folder where it is (Removal::HoldFolder), reads the log, asks "Remove <AppName> and all
// of its components?", removes, and shows a summary. A missing, unreadable or foreign log, one in a
// drive's root or the Windows folder, or one whose folder cannot be held, is reported in a box and
// changes nothing. When the uninstall entry of another product names the log too (that product was
// installed in the folder first, and this log took the place of its own), the question says so and
// that entry is left; unattended, such a log is not acted on (LogProblem, no box). Another product's
// entry that cannot be opened may name the log: it is named as such, and unattended the log is not acted
// on either. Closing the question without an answer counts as No.
UninstallStatus RunUninstall(UninstallServices& services, const std::string& logPath,
                             UninstallMode mode = UninstallMode::Ask);

}  // namespace sp
