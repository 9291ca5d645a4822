#include "uninstall/SharedLog.h"

#include <algorithm>
#include <cstring>

#include "format/RegistryPaths.h"
#include "platform/FileSystem.h"

namespace sp {
namespace {

// An entry's name is its key's below the uninstall entries' key; that key itself, when it cannot be listed,
// goes by its full name.
std::string EntryName(const RegistryKeyName& entry) {
    const std::size_t prefix = std::strlen(kUninstallKeyPrefix);
    return entry.path.size() > prefix ? entry.path.substr(prefix) : FullKeyName(entry);
}

bool Listed(const std::vector<RegistryKeyName>& entries, const std::string& name) {
    return std::any_of(entries.begin(), entries.end(), [&](const RegistryKeyName& entry) {
        return SameTextAscii(EntryName(entry), name);
    });
}

}  // namespace

OtherEntries OtherProductsEntries(Registry& registry, Removal& removal, const std::string& appName,
                                  const std::string& logPath) {
    std::string parent = kUninstallKeyPrefix;
    parent.pop_back();
    OtherEntries entries;
    // On a 32-bit Windows the three views are one registry, which then lists the same entries each time.
    for (const RegistryView view : {RegistryView::Own, RegistryView::Bits32, RegistryView::Bits64}) {
        const auto names = removal.SubKeyNames(view, RegistryRoot::LocalMachine, parent);
        // A list that cannot be read may hide entries that name the log: its key stands for them. It is
        // named once, in the first view that fails (the program's own view is one of the other two).
        if (!names) {
            const bool named = std::any_of(entries.unreadable.begin(), entries.unreadable.end(),
                                           [&](const RegistryKeyName& entry) { return entry.path == parent; });
            if (!named) entries.unreadable.push_back({RegistryRoot::LocalMachine, parent, view});
            continue;
        }
        for (const auto& name : *names) {
            if (SameTextAscii(name, appName) || Listed(entries.naming, name) || Listed(entries.unreadable, name))
                continue;
            const RegistryKeyName entry{RegistryRoot::LocalMachine, kUninstallKeyPrefix + name, view};
            const KeyToRead key = OpenToRead(registry, entry);
            if (key.unopenable) entries.unreadable.push_back(entry);
            if (key.key && CommandNamesLog(StringOf(*key.key, kUninstallStringValue), logPath))
                entries.naming.push_back(entry);
        }
    }
    return entries;
}

std::vector<std::string> EntryNames(const std::vector<RegistryKeyName>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(EntryName(entry));
    return names;
}

}  // namespace sp
