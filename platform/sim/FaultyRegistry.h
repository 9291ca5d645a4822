#pragma once
// A Registry that passes every call on to another one unless its FaultPlan fails the call (see
// FaultPlan.h). The keys it opens are wrapped too, so that value writes through them are counted.
#include <memory>
#include <string>

#include "platform/Registry.h"
#include "platform/sim/FaultPlan.h"

namespace sp::sim {

// The name a plan's trace gives a key: "HKEY_LOCAL_MACHINE\Software\X".
std::string FaultKeyName(RegistryRoot root, const std::string& path);

// An open key whose writes go through a FaultPlan; owns the key it wraps.
class FaultyRegistryKey : public RegistryKey {
public:
    FaultyRegistryKey(std::unique_ptr<RegistryKey> inner, FaultPlan& plan, std::string keyName);

    // Passed on, never counted.
    std::optional<std::string> ReadString(const std::string& name) override;
    std::optional<uint32_t> ReadInteger(const std::string& name) override;
    // A failed write answers false; the trace names the value as "KEY [name]".
    bool WriteString(const std::string& name, const std::string& value) override;
    // Counted and traced as WriteString is.
    bool WriteInteger(const std::string& name, uint32_t value) override;
    // Passed on, never counted.
    bool HoldsNothing() override { return inner_->HoldsNothing(); }

private:
    std::unique_ptr<RegistryKey> inner_;
    FaultPlan& plan_;
    std::string keyName_;
};

// Does not own the registry it wraps.
class FaultyRegistry : public Registry {
public:
    FaultyRegistry(Registry& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}

    // Counted as kFaultRegCreate with create, kFaultRegOpen without; a failed open answers nothing, the key
    // being Unopenable (LastOpenFailure), as a key the system denies. The inner registry's failures pass
    // with their reason.
    std::unique_ptr<RegistryKey> OpenKeyInView(RegistryView view, RegistryRoot root, const std::string& path,
                                               bool create) override;

private:
    Registry& inner_;
    FaultPlan& plan_;
};

}  // namespace sp::sim
