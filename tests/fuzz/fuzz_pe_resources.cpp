// Arbitrary bytes as a PE image: finding and listing resources either succeeds or raises EPeFormatError,
// and never reads outside the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pe/PeErrors.h"
#include "pe/PeResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image(data, data + size);
    try {
        sp::FindPeResource(image, "TCOMPRESS", "DATA");
        sp::FindPeResource(image, "#10", "#1");
    } catch (const sp::EPeFormatError&) {
    }
    try {
        sp::pe::ReadPeResources(image);
    } catch (const sp::EPeFormatError&) {
    }
    return 0;
}
