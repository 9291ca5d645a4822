/*
 * Encodes byte vectors, decodes the result and requires the source back. ExpectRoundTrip does the
 * comparison, while the tests build inputs that strain different parts of the codec: block
 * changes, long codes, window slides and match copies. The random data comes from fixed seeds, so
 * a failing input is the same on the next run.
 */
#include <gtest/gtest.h>

#include "unit/Lh5TestCodec.h"

namespace sp {
namespace {

using test::Lh5Decode;
using test::Lh5Encode;
using test::MixedData;
using test::TestRandom;

void ExpectRoundTrip(const std::vector<uint8_t>& plain, const char* what) {
    const auto coded = Lh5Encode(plain);
    const auto back = Lh5Decode(coded, static_cast<int32_t>(plain.size()));
    // The fatal check leaves this helper only; the calling test goes on with its next input.
    ASSERT_EQ(back.size(), plain.size()) << what;
    // Comparing inside EXPECT_TRUE keeps a failure message down to the label and size instead of a
    // dump of both vectors.
    EXPECT_TRUE(back == plain) << what << ": " << plain.size() << " bytes";
}

// Bytes drawn with Fibonacci weights: the rarest byte values need codes far longer than 16 bits unless
// the lengths are limited, and many codes are longer than the decoder's 12-bit table.
std::vector<uint8_t> FibonacciBytes(size_t size, uint32_t seed) {
    std::vector<uint32_t> weights;
    // The comma step moves the old b into a, giving 1, 1, 2, 3, 5 and so on up to 46368 for the
    // 24th weight.
    for (uint32_t a = 1, b = 1; weights.size() < 24; b += a, a = b - a) weights.push_back(a);
    uint32_t total = 0;
    for (uint32_t w : weights) total += w;
    TestRandom random(seed);
    std::vector<uint8_t> out(size);
    for (auto& byte : out) {
        // The pick is below the sum of the weights, so the walk stops before the end of the list.
        // A pick of 3 drops to 2, then to 1, which is under the third weight, and yields symbol 2.
        uint32_t pick = random.Below(total);
        size_t symbol = 0;
        while (pick >= weights[symbol]) pick -= weights[symbol++];
        // The largest symbol, 23, becomes 253, so the 24 values stay distinct within a byte.
        byte = static_cast<uint8_t>(symbol * 11);
    }
    return out;
}

TEST(Lh5RoundTrip, MultiBlockInputsExpandToTheSource) {
    // Several hundred KB give many blocks of at most 16384 item bytes, each with its own codes.
    const auto mixed = MixedData(900000, 1);
    const auto coded = Lh5Encode(mixed);
    EXPECT_LT(coded.size(), mixed.size() / 2);
    EXPECT_EQ(Lh5Decode(coded, static_cast<int32_t>(mixed.size())), mixed);
    ExpectRoundTrip(FibonacciBytes(300000, 2), "fibonacci");
}

TEST(Lh5RoundTrip, IncompressibleAndUniformInputs) {
    TestRandom random(3);
    std::vector<uint8_t> noise(200000);
    for (auto& b : noise) b = static_cast<uint8_t>(random.Next());
    ExpectRoundTrip(noise, "noise");
    ExpectRoundTrip(std::vector<uint8_t>(600000, 0), "zeros");
    ExpectRoundTrip(std::vector<uint8_t>(20000, ' '), "spaces like the window's start");
    std::vector<uint8_t> cycle(100000);
    // The 251-byte pattern restarts at each multiple of 8191, which is not a multiple of 251. A
    // copy from 251 back therefore breaks at the seam, while one from 8191 back holds throughout.
    for (size_t i = 0; i < cycle.size(); ++i) cycle[i] = static_cast<uint8_t>(i % 8191 % 251);
    ExpectRoundTrip(cycle, "period just under the window");
}

TEST(Lh5RoundTrip, SizesAroundTheWindowSlides) {
    // The first slide comes after 7936 positions, the next ones every 8192.
    const auto data = MixedData(41000, 4);
    // Slides fall at 7936, 16128 and 24320, so sizes on and next to these positions end the input
    // right where the window moves.
    for (size_t size : {1, 2, 3, 4, 255, 256, 257, 7935, 7936, 7937, 8191, 8192, 8193, 8448, 16128, 16129, 16383,
                        16384, 16385, 24320, 24321, 40960}) {
        const std::vector<uint8_t> plain(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
        ExpectRoundTrip(plain, "prefix");
    }
}

TEST(Lh5RoundTrip, EveryMatchLengthAtNearAndFarDistances) {
    TestRandom random(5);
    std::vector<uint8_t> plain;
    for (size_t length = 3; length <= 300; ++length) {
        for (size_t distance : {size_t{1}, size_t{2}, length, size_t{4000}, size_t{8190}, size_t{8192}}) {
            // Fresh noise before each copy separates it from the previous one.
            for (int i = 0; i < 40; ++i) plain.push_back(static_cast<uint8_t>(random.Next()));
            // Early on the output is too short for the far distances; the copy is skipped but its
            // noise stays.
            if (distance > plain.size()) continue;
            const size_t from = plain.size() - distance;
            // Copying byte by byte lets a match overlap itself: with distance 2 and length 5, "xy"
            // is continued by "xyxyx".
            for (size_t i = 0; i < length; ++i) plain.push_back(plain[from + i]);
        }
    }
    ExpectRoundTrip(plain, "matches");
}

}  // namespace
}  // namespace sp
