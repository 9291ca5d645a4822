/*
 * Turns a count of stored bytes into the most output a method could make of them. The read-ahead
 * bound is the same calculation, with the count capped at what a decoder may still hold.
 */
#include "archive/EntrySizeBounds.h"

#include <algorithm>
#include <limits>

#include "archive/ArchiveFormat.h"

namespace sp {
namespace {

constexpr int64_t kRleBytesPerStoredByte = 127;
constexpr int64_t kLzhBytesPerStoredByte = 48;
constexpr int64_t kLh5SmallestBlockHeaderBits = 52;
constexpr int64_t kLh5LargestBlockOutput = int64_t{65536} * 256;

}  // namespace

int64_t MaxExpandedSize(uint8_t method, int64_t stored) {
    if (stored <= 0) return 0;
    switch (method) {
    case kMethodNon: return stored;
    case kMethodRle: return stored * kRleBytesPerStoredByte;
    case kMethodLzh: return stored * kLzhBytesPerStoredByte;
    case kMethodLh5: {
        // Rounds up, because a block merely begun counts in full: 7 stored bytes are 56 bits, and
        // (56 + 51) / 52 gives 2 blocks.
        const int64_t blocks = (stored * 8 + kLh5SmallestBlockHeaderBits - 1) / kLh5SmallestBlockHeaderBits;
        return blocks * kLh5LargestBlockOutput;
    }
    default: return std::numeric_limits<int64_t>::max();
    }
}

int64_t OutputStillCodable(uint8_t method, int64_t stored) {
    return MaxExpandedSize(method, std::min(stored, kDecoderReadAhead));
}

}  // namespace sp
