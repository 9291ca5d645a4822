#pragma once
// A Removal that passes every call on to another one unless its FaultPlan fails the call (see
// FaultPlan.h). Removal is the uninstaller's interface, but it is declared in a header alone over
// platform/Registry.h, so wrapping it here needs no link to the uninstaller's library.
#include <string>

#include "platform/sim/FaultPlan.h"
#include "platform/Removal.h"

namespace sp::sim {

// Does not own the Removal it wraps.
class FaultyRemoval : public Removal {
public:
    FaultyRemoval(Removal& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}

    // Queries: passed on, neither counted nor failed.
    bool HoldFolder(const std::string& base) override;
    std::optional<std::string> HeldPath(const std::string& base) const override { return inner_.HeldPath(base); }
    std::optional<std::vector<std::string>> SubKeyNames(RegistryView view, RegistryRoot root,
                                                        const std::string& path) override;
    // Counted as kFaultRegDelete, kFaultDelete and kFaultRemoveDirectory, the subject being the key or
    // base\relative. A failed call answers false or RemovalResult::Failed.
    bool DeleteRegistryKey(RegistryView view, RegistryRoot root, const std::string& path) override;
    RemovalResult RemoveFile(const std::string& base, const std::string& relative) override;
    RemovalResult RemoveEmptyDirectory(const std::string& base, const std::string& relative) override;

private:
    Removal& inner_;
    FaultPlan& plan_;
};

}  // namespace sp::sim
