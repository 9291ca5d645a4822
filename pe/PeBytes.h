#pragma once
// Bounds-checked little-endian access to the bytes of an image. Every read names what it reads, so a
// damaged image is reported with the structure that lies outside the bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "pe/PeErrors.h"

namespace sp::pe {

// True when [offset, offset + size) lies inside a buffer of total bytes; never overflows.
constexpr bool RangeInside(uint64_t offset, uint64_t size, uint64_t total) {
    return offset <= total && size <= total - offset;
}

inline void RequireRange(const std::vector<uint8_t>& bytes, uint64_t offset, uint64_t size, const char* what) {
    if (!RangeInside(offset, size, bytes.size())) {
        throw EPeFormatError(std::string("PE image damaged: ") + what + " lies outside the file");
    }
}

inline uint16_t ReadU16(const std::vector<uint8_t>& bytes, uint64_t offset, const char* what) {
    RequireRange(bytes, offset, 2, what);
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline uint32_t ReadU32(const std::vector<uint8_t>& bytes, uint64_t offset, const char* what) {
    RequireRange(bytes, offset, 4, what);
    return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// Writers for buffers the caller has already sized.
inline void PutU16(std::vector<uint8_t>& bytes, uint64_t offset, uint16_t value) {
    bytes.at(offset + 1);
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PutU32(std::vector<uint8_t>& bytes, uint64_t offset, uint32_t value) {
    bytes.at(offset + 3);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rounds value up to a multiple of alignment (a power of two).
constexpr uint64_t AlignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

}  // namespace sp::pe
