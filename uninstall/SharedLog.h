#pragma once
// The uninstall entries of other products that name an install log. Every setup writes its log as
// install.log in its destination, so a product installed into the folder of another replaces that
// product's log, and the other product's entry, whose command is the same, now starts the uninstaller on
// a log that is not its installation's.
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/Removal.h"
#include "uninstall/UninstallPlan.h"

namespace sp {

// The uninstall entries of names other than the log's product's that bear on the log.
struct OtherEntries {
    std::vector<RegistryKeyName> naming;      // their UninstallString names the log
    // There, but they cannot be opened: they may name it too. When a view's list of entries cannot be read,
    // the key that holds them stands for what it hides.
    std::vector<RegistryKeyName> unreadable;
    bool Any() const { return !naming.empty() || !unreadable.empty(); }
};

// The uninstall entries, in either registry view, under a name other than appName, the log's product,
// whose UninstallString names the log (compared as the plan compares it), and those that cannot be
// opened, or the key of a list that cannot be read; each name once. Reads only.
OtherEntries OtherProductsEntries(Registry& registry, Removal& removal, const std::string& appName,
                                  const std::string& logPath);

// Their names, for the texts.
std::vector<std::string> EntryNames(const std::vector<RegistryKeyName>& entries);

}  // namespace sp
