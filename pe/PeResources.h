#pragma once
// Reading the resources of a Windows executable image (PE32 or PE32+) held in memory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pe/ResourceName.h"

namespace sp {

// The bytes of resource type/name in its first language, or nullopt when the image has no such resource.
// type and name are names (the ASCII letters' case ignored) or numeric IDs written "#n". Raises
// EPeFormatError when the bytes are not a PE image or its headers or resource directory are damaged.
std::optional<std::vector<uint8_t>> FindPeResource(const std::vector<uint8_t>& image, const std::string& type,
                                                   const std::string& name);

namespace pe {

// One resource in one language.
struct PeResource {
    ResourceName type;
    ResourceName name;
    uint16_t language = 0;
    uint32_t codePage = 0;
    std::vector<uint8_t> data;
};

// Every resource of the image in directory order (empty when it has none). Raises EPeFormatError for a
// damaged directory, including tables shared between entries or reached in a loop.
std::vector<PeResource> ReadPeResources(const std::vector<uint8_t>& image);

}  // namespace pe
}  // namespace sp
