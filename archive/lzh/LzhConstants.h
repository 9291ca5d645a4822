#pragma once
// Constants of the LZH method: LZSS over a 4096-byte ring with matches of 3 to 60 bytes, literals and
// match lengths coded with one adaptive Huffman code, positions with a fixed prefix code.
#include <cstdint>

namespace sp {

inline constexpr int kLzhWindowSize = 4096;
inline constexpr int kLzhWindowMask = kLzhWindowSize - 1;
inline constexpr int kLzhMaxMatch = 60;
inline constexpr int kLzhThreshold = 2;
inline constexpr int kLzhSymbolCount = 256 - kLzhThreshold + kLzhMaxMatch;  // 314
inline constexpr int kLzhNodeCount = 2 * kLzhSymbolCount - 1;                // 627
inline constexpr int kLzhRoot = kLzhNodeCount - 1;                            // 626
inline constexpr uint16_t kLzhMaxFreq = 0x8000;
inline constexpr int kLzhWindowStart = kLzhWindowSize - kLzhMaxMatch;        // 4036
inline constexpr uint8_t kLzhFillByte = 0x20;  // the window starts out as spaces

// Symbols 256 and up are matches; this turns a match length into its symbol and back.
inline constexpr int kLzhMatchSymbolBias = 256 - kLzhThreshold - 1;  // 253

}  // namespace sp
