#pragma once
// The image checksum of the optional header: 16-bit one's-complement-style sum of the file's words with the
// carries folded back in, the checksum field itself counted as zero, plus the file's length.
#include <cstdint>
#include <vector>

namespace sp::pe {

// The checksum of image, whose CheckSum field lies at checksumOffset.
uint32_t ComputePeChecksum(const std::vector<uint8_t>& image, uint64_t checksumOffset);

// The checksum of a PE image, its field found through the headers (raises EPeFormatError).
uint32_t ComputePeChecksum(const std::vector<uint8_t>& image);

// Writes the computed checksum into the image's header.
void UpdatePeChecksum(std::vector<uint8_t>& image);

}  // namespace sp::pe
