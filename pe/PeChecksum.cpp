/*
 * The image is summed as little-endian 16-bit words, and UpdatePeChecksum stores the result; it
 * has to run after all other edits, since a later change would leave the stored value stale.
 */
#include "pe/PeChecksum.h"

#include "pe/PeBytes.h"
#include "pe/PeImage.h"

namespace sp::pe {

uint32_t ComputePeChecksum(const std::vector<uint8_t>& image, uint64_t checksumOffset) {
    auto byteAt = [&](uint64_t index) -> uint32_t {
        // An index past the end reads as zero, which pads the last word of an image with odd
        // length.
        if (index >= image.size() || (index >= checksumOffset && index < checksumOffset + 4)) return 0;
        return image[index];
    };
    uint64_t sum = 0;
    for (uint64_t i = 0; i < image.size(); i += 2) {
        sum += byteAt(i) | (byteAt(i + 1) << 8);
        // Folding adds the carry back at the low end: 0x12345 becomes 0x2345 + 1 = 0x2346.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + image.size());
}

uint32_t ComputePeChecksum(const std::vector<uint8_t>& image) {
    return ComputePeChecksum(image, ParsePeHeaders(image).CheckSumOffset());
}

void UpdatePeChecksum(std::vector<uint8_t>& image) {
    uint64_t offset = ParsePeHeaders(image).CheckSumOffset();
    RequireRange(image, offset, 4, "checksum field");
    PutU32(image, offset, ComputePeChecksum(image, offset));
}

}  // namespace sp::pe
