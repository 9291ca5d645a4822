/*
 * Asks the plan before the wrapped writer, so a failed save leaves no link behind.
 */
#include "platform/sim/FaultyShellLinks.h"

namespace sp::sim {

int32_t FaultyShellLinks::WriteShellLink(const std::string& linkPath, const TLinkData& data) {
    if (plan_.Fails(kFaultLinkSave, linkPath)) return kFaultLinkStatus;
    return inner_.WriteShellLink(linkPath, data);
}

}  // namespace sp::sim
