#pragma once
// Lays out a resource directory and its data as the contents of a resource section: the three levels of
// directory tables (type, name, language; named entries first, in the order the loader's binary search
// expects), the data entries, the name strings and the data, each blob aligned to 8 bytes.
#include <cstdint>
#include <vector>

#include "pe/PeResources.h"

namespace sp::pe {

// The section contents for resources placed at sectionRva. Resources with matching type and name are one
// entry (spelled as the first of them); their languages are sorted. Raises EPeUnsupportedImage when the
// directory would not fit a 32-bit section.
std::vector<uint8_t> BuildResourceSection(const std::vector<PeResource>& resources, uint32_t sectionRva);

}  // namespace sp::pe
