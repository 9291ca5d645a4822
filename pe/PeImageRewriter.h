#pragma once
// Writes an image anew with a rebuilt resource section (see PeResourceEditor for the rules).
#include <cstdint>
#include <vector>

#include "pe/PeResources.h"

namespace sp::pe {

std::vector<uint8_t> ReplaceResourceSection(const std::vector<uint8_t>& image, const std::vector<PeResource>& resources);

}  // namespace sp::pe
