#pragma once
// The uninstaller's removal service over the simulated registry and drives.
#include <map>
#include <optional>
#include <string>

#include "platform/Removal.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"

namespace sp::sim {

// Does not own the registry or the file system.
class SimRemoval : public Removal {
public:
    SimRemoval(SimRegistry& registry, SimFileSystem& fileSystem) : registry_(registry), fileSystem_(fileSystem) {}

    // SimFileSystem::FinalPath.
    bool HoldFolder(const std::string& base) override;
    std::optional<std::string> HeldPath(const std::string& base) const override;
    std::optional<std::vector<std::string>> SubKeyNames(RegistryView view, RegistryRoot root,
                                                        const std::string& path) override;
    bool DeleteRegistryKey(RegistryView view, RegistryRoot root, const std::string& path) override;
    // SimFileSystem::RemoveThroughHandle, against the held path when base is held.
    RemovalResult RemoveFile(const std::string& base, const std::string& relative) override;
    RemovalResult RemoveEmptyDirectory(const std::string& base, const std::string& relative) override;

private:
    SimRegistry& registry_;
    SimFileSystem& fileSystem_;
    std::map<std::string, std::string> held_;  // upper-cased base -> its final path when it was held
};

}  // namespace sp::sim
