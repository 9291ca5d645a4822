#pragma once
// Constants of the LH5 method: LZ77 over an 8 KB window, matches of 3 to 256 bytes, coded in blocks with
// static canonical Huffman codes that each block carries in its header.
#include <cstdint>

namespace sp {

inline constexpr int Lh5WindowSize = 8192;  // ring window; positions are taken modulo this
inline constexpr int Lh5WindowMask = Lh5WindowSize - 1;
inline constexpr int Lh5MaxMatch = 256;
inline constexpr int Lh5Threshold = 3;
inline constexpr int Lh5CharCount = 510;  // 256 literals + 254 match lengths
inline constexpr int Lh5PosCount = 14;    // position classes 0 to 13
inline constexpr int Lh5LenCount = 19;    // symbols of the code-length code
inline constexpr int Lh5CharCountBits = 9;
inline constexpr int Lh5LenCountBits = 5;
inline constexpr int Lh5PosCountBits = 4;
inline constexpr int Lh5CharTableBits = 12;
inline constexpr int Lh5PtTableBits = 8;
inline constexpr int Lh5MaxCodeLength = 16;
inline constexpr int Lh5LenZeroRunSpecial = 3;  // the code-length code has a zero-run field after entry 2
inline constexpr int Lh5NoSpecial = -1;

// Tree nodes of a code: a node index is at or above its code's symbol count. Both directions need room
// for the 509 inner nodes of the main code, numbered from 510.
inline constexpr int Lh5TreeNodeCount = 2 * Lh5CharCount;
// Lh5PtLen and Lh5PtCode serve the code-length code and the position code in turn.
inline constexpr int Lh5PtArraySize = 129;

}  // namespace sp
