/*
 * Puts planned failures in front of the wrapped Removal. Each deleting call first asks the shared
 * plan, naming its subject as one full path or key, and goes on to the wrapped object only if the
 * plan lets it, so a failed call removes nothing.
 */
#include "platform/sim/FaultyRemoval.h"

#include "platform/FileSystem.h"
#include "platform/sim/FaultyRegistry.h"

namespace sp::sim {

bool FaultyRemoval::HoldFolder(const std::string& base) { return inner_.HoldFolder(base); }

std::optional<std::vector<std::string>> FaultyRemoval::SubKeyNames(RegistryView view, RegistryRoot root,
                                                                   const std::string& path) {
    return inner_.SubKeyNames(view, root, path);
}

bool FaultyRemoval::DeleteRegistryKey(RegistryView view, RegistryRoot root, const std::string& path) {
    return !plan_.Fails(kFaultRegDelete, FaultKeyName(root, path)) && inner_.DeleteRegistryKey(view, root, path);
}

namespace {

std::string Joined(const std::string& base, const std::string& relative) {
    if (relative.empty()) return base;
    return base + (EndsInBackslash(base) ? "" : "\\") + relative;
}

}  // namespace

RemovalResult FaultyRemoval::RemoveFile(const std::string& base, const std::string& relative) {
    if (plan_.Fails(kFaultDelete, Joined(base, relative))) return RemovalResult::Failed;
    return inner_.RemoveFile(base, relative);
}

RemovalResult FaultyRemoval::RemoveEmptyDirectory(const std::string& base, const std::string& relative) {
    if (plan_.Fails(kFaultRemoveDirectory, Joined(base, relative))) return RemovalResult::Failed;
    return inner_.RemoveEmptyDirectory(base, relative);
}

}  // namespace sp::sim
