#include "platform/sim/FaultyRemoval.h"

#include "platform/sim/FaultyRegistry.h"

namespace sp::sim {

bool FaultyRemoval::DeleteRegistryKey(RegistryRoot root, const std::string& path) {
    return !plan_.Fails(kFaultRegDelete, FaultKeyName(root, path)) && inner_.DeleteRegistryKey(root, path);
}

bool FaultyRemoval::RemoveEmptyDirectory(const std::string& path) {
    return !plan_.Fails(kFaultRemoveDirectory, path) && inner_.RemoveEmptyDirectory(path);
}

}  // namespace sp::sim
