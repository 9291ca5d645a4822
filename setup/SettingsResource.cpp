/*
 * Answers by opening the resource: a null result or EResNotFound means no, and other exceptions
 * reach the caller.
 */
#include "setup/SettingsResource.h"

#include "base/PlatformErrors.h"
#include "format/ResourceNames.h"

namespace sp {

bool HasSettingsResource(ModuleResources& resources) {
    try {
        return resources.Open(kSetupSettingsResourceType, kSetupSettingsResourceName, "") != nullptr;
    } catch (const EResNotFound&) {
        return false;
    }
}

}  // namespace sp
