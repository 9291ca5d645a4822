#pragma once
// The fixed prefix code for the upper six bits of a match position. Value 0 has a 3-bit code, 1..3 4 bits,
// 4..11 5 bits, 12..23 6 bits, 24..47 7 bits and 48..63 8 bits; codes are canonical in increasing value
// order. The lower six bits of a position follow as they are.
#include <array>
#include <cstdint>

namespace sp {

struct LzhPositionTables {
    std::array<uint8_t, 64> codeLength;  // length of the code of each upper value
    std::array<uint8_t, 64> code;        // the code, left-aligned in a byte
    std::array<uint8_t, 256> upper;      // the value whose code is a prefix of the byte
    std::array<uint8_t, 256> upperCodeLength;  // the length of that code
};

namespace lzh_detail {

constexpr int kPositionCodeLengthFirst[] = {0, 1, 4, 12, 24, 48, 64};  // first value of length 3, 4, ... 8

constexpr LzhPositionTables BuildPositionTables() {
    LzhPositionTables t{};
    int code = 0;  // next code, in units of the current length
    for (int length = 3; length <= 8; ++length) {
        for (int v = kPositionCodeLengthFirst[length - 3]; v < kPositionCodeLengthFirst[length - 2]; ++v) {
            const int leftAligned = code << (8 - length);
            t.codeLength[v] = static_cast<uint8_t>(length);
            t.code[v] = static_cast<uint8_t>(leftAligned);
            for (int i = 0; i < (1 << (8 - length)); ++i) {
                t.upper[leftAligned + i] = static_cast<uint8_t>(v);
                t.upperCodeLength[leftAligned + i] = static_cast<uint8_t>(length);
            }
            ++code;
        }
        code <<= 1;
    }
    return t;
}

}  // namespace lzh_detail

inline constexpr LzhPositionTables kLzhPositionTables = lzh_detail::BuildPositionTables();

}  // namespace sp
