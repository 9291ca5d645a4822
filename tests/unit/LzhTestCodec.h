#pragma once
// Helpers for the LZH codec tests: whole-buffer encode and decode through a codec pass, and a tracer that
// reads a coded stream back as its symbols and positions.
#include <cstdint>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "archive/RunCodec.h"
#include "archive/lzh/LzhModel.h"
#include "archive/lzh/LzhPositionCode.h"
#include "base/Stream.h"
#include "support/CodecRuns.h"

namespace sp::test {

inline std::vector<uint8_t> LzhEncode(const std::vector<uint8_t>& plain, uint32_t* checksum = nullptr) {
    return EncodeWhole(plain, kMethodLzh, checksum);
}

inline std::vector<uint8_t> LzhDecode(const std::vector<uint8_t>& coded, int32_t count,
                                      uint32_t* checksum = nullptr) {
    return DecodeWhole(coded, kMethodLzh, count, checksum);
}

struct LzhTracedSymbol {
    int symbol = 0;
    int position = -1;  // for a match symbol
    bool operator==(const LzhTracedSymbol&) const = default;
};

// The symbols of a coded stream until `count` bytes would be produced; bits past the end read as 0.
inline std::vector<LzhTracedSymbol> LzhTrace(const std::vector<uint8_t>& coded, size_t count) {
    size_t bitIndex = 0;
    const auto bit = [&] {
        const size_t byte = bitIndex / 8;
        const int value = byte < coded.size() ? (coded[byte] >> (7 - bitIndex % 8)) & 1 : 0;
        ++bitIndex;
        return value;
    };
    const auto bits = [&](int n) {
        int v = 0;
        while (n-- > 0) v = v << 1 | bit();
        return v;
    };
    LzhModel model{};
    LzhStartModel(model);
    std::vector<LzhTracedSymbol> trace;
    for (size_t produced = 0; produced < count;) {
        int c = model.child[kLzhRoot];
        while (c < kLzhNodeCount) c = model.child[c + bit()];
        LzhTracedSymbol t{c - kLzhNodeCount};
        LzhUpdateModel(model, t.symbol);
        if (t.symbol < 256) {
            ++produced;
        } else {
            const int first = bits(8);
            const int upper = kLzhPositionTables.upper[first];
            const int length = kLzhPositionTables.codeLength[upper];
            t.position = upper << 6 | (((first << (length - 2)) | bits(length - 2)) & 0x3F);
            produced += static_cast<size_t>(t.symbol - kLzhMatchSymbolBias);
        }
        trace.push_back(t);
    }
    return trace;
}

}  // namespace sp::test
