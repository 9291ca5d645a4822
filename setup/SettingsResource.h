#pragma once
// Whether the program carries its settings as the resource "SETUPINI"/"SETTINGS" (a product's setup,
// built by `setuppack build`) or runs on the compiled-in ones (the bare stub).
#include "platform/ModuleResources.h"

namespace sp {

bool HasSettingsResource(ModuleResources& resources);

}  // namespace sp
