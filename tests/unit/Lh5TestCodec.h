#pragma once
// Helpers of the LH5 codec tests: running either direction through the byte layer, composing bit
// streams by hand, and test data.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "archive/RunCodec.h"
#include "base/Stream.h"
#include "support/CodecRuns.h"

namespace sp::test {

inline std::vector<uint8_t> Lh5Encode(const std::vector<uint8_t>& plain) { return EncodeWhole(plain, kMethodLh5); }

inline std::vector<uint8_t> Lh5Decode(const std::vector<uint8_t>& coded, int32_t count) {
    return DecodeWhole(coded, kMethodLh5, count);
}

// Composes a bit stream, most significant bit first; the last byte is padded with zeros.
class BitSink {
public:
    BitSink& Put(int n, uint32_t value) {
        for (int i = n - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1) != 0);
        return *this;
    }
    // A string of '0' and '1'.
    BitSink& Put(const std::string& bits) {
        for (char c : bits) bits_.push_back(c == '1');
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out((bits_.size() + 7) / 8);
        for (size_t i = 0; i < bits_.size(); ++i)
            if (bits_[i]) out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
        return out;
    }

private:
    std::vector<bool> bits_;
};

// Deterministic pseudo-random numbers (xorshift).
class TestRandom {
public:
    explicit TestRandom(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint32_t state_;
};

// Text-like data with repeats near and far: words from a small vocabulary, numbers, and now and then a
// copy of an earlier stretch.
inline std::vector<uint8_t> MixedData(size_t size, uint32_t seed) {
    static const char* const kWords[] = {"setup", "archive", "the", "window", "install", "of", "Norvane",
                                         "registry", "\n", "  ", "block", "code", "a", "file", "directory"};
    TestRandom random(seed);
    std::vector<uint8_t> out;
    out.reserve(size + 64);
    while (out.size() < size) {
        const uint32_t kind = random.Below(10);
        if (kind < 6) {
            const std::string word = kWords[random.Below(std::size(kWords))];
            out.insert(out.end(), word.begin(), word.end());
            out.push_back(' ');
        } else if (kind < 8) {
            for (int i = random.Below(6); i >= 0; --i) out.push_back(static_cast<uint8_t>(random.Next()));
        } else if (out.size() > 300) {
            const size_t length = 3 + random.Below(300);
            const size_t distance = 1 + random.Below(static_cast<uint32_t>(std::min<size_t>(out.size(), 9000)));
            const size_t from = out.size() - distance;
            for (size_t i = 0; i < length; ++i) out.push_back(out[from + i]);
        }
    }
    out.resize(size);
    return out;
}

}  // namespace sp::test
