#pragma once
// Whole-buffer runs of one codec through the byte layer, as the codec tests and benchmarks use them:
// encoding without the archive's output budget, decoding to a given count.
#include <cstdint>
#include <utility>
#include <vector>

#include "archive/RunCodec.h"
#include "base/Stream.h"

namespace sp::test {

// What one run gave: the coded or expanded bytes, the byte sum the pass kept, and the pass's result.
struct WholeRun {
    std::vector<uint8_t> output;
    uint32_t checksum = 0;
    int32_t result = 0;
};

inline WholeRun RunWholeBuffer(const std::vector<uint8_t>& input, uint8_t method, bool expand,
                               int32_t expandedSize) {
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
    WholeRun run;
    run.result = RunCodecPass(state, pass, run.checksum);
    run.output = std::move(destination.Bytes());
    return run;
}

// FNV-1a over coded bytes: a short fingerprint of an encoder's output. Streams are hashed one after the
// other, so a benchmark's whole corpus gives one value that any change of output changes.
inline uint64_t StreamHash(const std::vector<uint8_t>& bytes, uint64_t hash = 14695981039346656037ull) {
    for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

inline uint64_t StreamsHash(const std::vector<std::vector<uint8_t>>& streams) {
    uint64_t hash = StreamHash({});
    for (const auto& s : streams) hash = StreamHash(s, hash);
    return hash;
}

inline std::vector<uint8_t> EncodeWhole(const std::vector<uint8_t>& plain, uint8_t method,
                                        uint32_t* checksum = nullptr) {
    WholeRun run = RunWholeBuffer(plain, method, false, 0);
    if (checksum) *checksum = run.checksum;
    return std::move(run.output);
}

inline std::vector<uint8_t> DecodeWhole(const std::vector<uint8_t>& coded, uint8_t method, int32_t count,
                                        uint32_t* checksum = nullptr) {
    WholeRun run = RunWholeBuffer(coded, method, true, count);
    if (checksum) *checksum = run.checksum;
    return std::move(run.output);
}

}  // namespace sp::test
