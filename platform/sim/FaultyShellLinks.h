#pragma once
// ShellLinks that pass every link on to another writer unless its FaultPlan fails the save (see
// FaultPlan.h).
#include <cstdint>

#include "platform/ShellLinks.h"
#include "platform/sim/FaultPlan.h"

namespace sp::sim {

// What a failed save returns (E_FAIL).
inline constexpr int32_t kFaultLinkStatus = static_cast<int32_t>(0x80004005);

// Does not own the writer it wraps.
class FaultyShellLinks : public ShellLinks {
public:
    FaultyShellLinks(ShellLinks& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}

    // Counted as kFaultLinkSave; a failed save returns kFaultLinkStatus and writes nothing.
    int32_t WriteShellLink(const std::string& linkPath, const TLinkData& data) override;

private:
    ShellLinks& inner_;
    FaultPlan& plan_;
};

}  // namespace sp::sim
