#include "uninstall/SharedLog.h"

#include <algorithm>
#include <cstring>

#include "base/Exception.h"
#include "format/RegistryPaths.h"
#include "platform/FileSystem.h"
#include "uninstall/CommandLine.h"

namespace sp {
namespace {

std::string EntryName(const RegistryKeyName& entry) { return entry.path.substr(std::strlen(kUninstallKeyPrefix)); }

std::string UninstallCommandOf(Registry& registry, const RegistryKeyName& entry) {
    const auto key = registry.OpenKeyInView(entry.view, entry.root, entry.path, false);
    if (!key) return "";
    try {
        return key->ReadString(kUninstallStringValue).value_or("");
    } catch (const Exception&) {
        return "";  // not a string: no command the setup wrote
    }
}

bool Listed(const std::vector<RegistryKeyName>& entries, const std::string& name) {
    return std::any_of(entries.begin(), entries.end(), [&](const RegistryKeyName& entry) {
        return SameTextAscii(EntryName(entry), name);
    });
}

}  // namespace

std::vector<RegistryKeyName> OtherProductsEntries(Registry& registry, Removal& removal, const std::string& appName,
                                                  const std::string& logPath) {
    std::string parent = kUninstallKeyPrefix;
    parent.pop_back();
    std::vector<RegistryKeyName> entries;
    // On a 32-bit Windows the three views are one registry, which then lists the same entries each time.
    for (const RegistryView view : {RegistryView::Own, RegistryView::Bits32, RegistryView::Bits64}) {
        for (const auto& name : removal.SubKeyNames(view, RegistryRoot::LocalMachine, parent)) {
            if (SameTextAscii(name, appName) || Listed(entries, name)) continue;
            const RegistryKeyName entry{RegistryRoot::LocalMachine, kUninstallKeyPrefix + name, view};
            const std::string command = UninstallCommandOf(registry, entry);
            if (!command.empty() && SameTextAscii(LogPathFromCommandLine(command), logPath)) entries.push_back(entry);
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
