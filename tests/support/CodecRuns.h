#pragma once
// Whole-buffer runs of one codec through the byte layer, as the codec tests and benchmarks use them:
// encoding without the archive's output budget, decoding to a given count.
#include <cstdint>
#include <utility>
#include <vector>

#include "archive/RunCodec.h"
#include "base/Stream.h"

namespace sp::test {

inline std::vector<uint8_t> RunWholeBuffer(const std::vector<uint8_t>& input, uint8_t method, bool expand,
                                           int32_t expandedSize, uint32_t* checksum) {
    MemoryStream source(input);
    MemoryStream destination;
    destination.Bytes().reserve(expand ? static_cast<size_t>(expandedSize) : input.size());
    CodecPass pass;
    pass.source = &source;
    pass.destination = &destination;
    pass.sourceSize = static_cast<int32_t>(input.size());
    pass.expandedSize = expandedSize;
    pass.method = method;
    pass.expand = expand;
    if (!expand) pass.compressBudget = kUnlimitedBudget;
    TCompThreadSafety state;
    uint32_t sum = 0;
    RunCodecPass(state, pass, sum);
    if (checksum) *checksum = sum;
    return std::move(destination.Bytes());
}

inline std::vector<uint8_t> EncodeWhole(const std::vector<uint8_t>& plain, uint8_t method,
                                        uint32_t* checksum = nullptr) {
    return RunWholeBuffer(plain, method, false, 0, checksum);
}

inline std::vector<uint8_t> DecodeWhole(const std::vector<uint8_t>& coded, uint8_t method, int32_t count,
                                        uint32_t* checksum = nullptr) {
    return RunWholeBuffer(coded, method, true, count, checksum);
}

}  // namespace sp::test
