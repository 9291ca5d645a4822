#pragma once
// The uninstaller's removal service over the simulated registry and drives.
#include "platform/Removal.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"

namespace sp::sim {

// Does not own the registry or the file system.
class SimRemoval : public Removal {
public:
    SimRemoval(SimRegistry& registry, SimFileSystem& fileSystem) : registry_(registry), fileSystem_(fileSystem) {}

    bool DeleteRegistryKey(RegistryRoot root, const std::string& path) override;
    // SimFileSystem::RemoveThroughHandle.
    RemovalResult RemoveFile(const std::string& base, const std::string& relative) override;
    RemovalResult RemoveEmptyDirectory(const std::string& base, const std::string& relative) override;

private:
    SimRegistry& registry_;
    SimFileSystem& fileSystem_;
};

}  // namespace sp::sim
