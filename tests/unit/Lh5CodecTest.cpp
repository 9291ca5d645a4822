#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "archive/Compress.h"
#include "archive/lh5/Lh5Decoder.h"
#include "support/TestStreams.h"
#include "unit/Lh5TestCodec.h"

namespace sp {
namespace {

using test::BitSink;
using test::Bytes;
using test::Concat;
using test::Lh5Decode;
using test::Lh5Encode;
using test::Repeat;

struct Item {
    int symbol;         // main-code symbol
    uint32_t position;  // for matches
    bool operator==(const Item&) const = default;
};

// The literals and matches of a stream, as the decoder's symbol layer reads them.
std::vector<Item> ItemsOf(const std::vector<uint8_t>& coded, int32_t count) {
    MemoryStream source(coded);
    MemoryStream destination;
    uint8_t in[kCodecBufferSize];
    TCompThreadSafety state;
    state.InStream = &source;
    state.InBuffer = state.InPos = state.InEnd = in;
    state.InputRemaining = static_cast<int32_t>(coded.size());
    state.ChunkSize = kCodecBufferSize;
    Lh5Decoder decoder(state);
    decoder.Start();
    std::vector<Item> items;
    for (int32_t produced = 0; produced < count;) {
        const int symbol = decoder.Lh5DecodeChar();
        if (symbol < 256) {
            items.push_back({symbol, 0});
            ++produced;
        } else {
            items.push_back({symbol, decoder.Lh5DecodePos()});
            produced += symbol - 253;
        }
    }
    return items;
}

struct Vector {
    const char* name;
    std::vector<uint8_t> plain;
    std::vector<uint8_t> coded;
    std::vector<Item> items;
};

const std::vector<Vector>& Vectors() {
    static const std::vector<Vector> vectors = {
        // Block size 1, one-symbol forms of all three codes, no bits for the literal, the final flush.
        {"one byte", Bytes({0x41}), Bytes({0x00, 0x01, 0x00, 0x00, 0x04, 0x10, 0x00}), {{0x41, 0}}},
        {"300 equal bytes", Repeat(0x41, 300),
         Bytes({0x00, 0x03, 0x28, 0x04, 0x4B, 0xFC, 0x16, 0xE6, 0x94, 0x60, 0x60, 0x16}),
         {{0x41, 0}, {509, 0}, {296, 0}}},
        {"abc three times", Bytes({'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}),
         Bytes({0x00, 0x04, 0x28, 0x05, 0x30, 0x41, 0x37, 0x91, 0x70, 0x21, 0xB0}),
         {{'a', 0}, {'b', 0}, {'c', 0}, {259, 2}}},
    };
    return vectors;
}

TEST(Lh5Codec, EncodesTheVectorsByteForByteAndDecodesThemBack) {
    for (const auto& v : Vectors()) {
        EXPECT_EQ(Lh5Encode(v.plain), v.coded) << v.name;
        EXPECT_EQ(ItemsOf(v.coded, static_cast<int32_t>(v.plain.size())), v.items) << v.name;
        EXPECT_EQ(Lh5Decode(v.coded, static_cast<int32_t>(v.plain.size())), v.plain) << v.name;
    }
}

TEST(Lh5Codec, EmptyInputsTouchNothing) {
    EXPECT_TRUE(Lh5Encode({}).empty());
    TCompress compress;
    test::RecordingStream source(Bytes({1, 2, 3}));
    test::RecordingStream destination;
    uint32_t checksum = 7;
    compress.RunCodec(destination, source, 3, 0, kMethodLh5, checksum, true, false);
    EXPECT_TRUE(source.readRequests.empty());
    EXPECT_TRUE(destination.writes.empty());
    EXPECT_EQ(checksum, 0u);
}

// Past the stored bytes the decoder runs on zero bits: a new block of 65536 symbols whose three codes
// are one-symbol codes of symbol 0, each spending no bits, so every further byte is a literal 0.
TEST(Lh5Decoder, RunsOnZeroBitsAfterTheStream) {
    EXPECT_EQ(Lh5Decode(Bytes({0x00, 0x01, 0x00, 0x00, 0x04, 0x10, 0x00}), 4), Bytes({0x41, 0, 0, 0}));
}

TEST(Lh5Decoder, AMatchAtTheStartCopiesSpaces) {
    // One block of one symbol, the match of 3 (symbol 256), with position class 0.
    const auto coded = BitSink().Put(16, 1).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 256).Put(4, 0).Put(4, 0).Bytes();
    EXPECT_EQ(Lh5Decode(coded, 3), Repeat(' ', 3));
}

// A two-symbol main code ('x' and the match of 256, one bit each) written out as a code-length list,
// with the code-length code of the symbols 2 (zero run of 20 and more) and 3 (length 1).
std::vector<uint8_t> LiteralThenLongRepeat() {
    return BitSink()
        .Put(16, 2)
        .Put(5, 4).Put("000" "000" "001").Put(2, 0).Put("001")     // code-length code: lengths 0 0 1 1
        .Put(9, 510).Put("0").Put(9, 'x' - 20).Put("1")             // zeros up to 'x', length 1
        .Put("0").Put(9, 508 - 'x' - 20).Put("1")                   // zeros up to 509, length 1
        .Put(4, 0).Put(4, 0)                                        // position code: class 0 only
        .Put("0").Put("1")                                          // 'x', then the match
        .Bytes();
}

TEST(Lh5Decoder, PositionClassZeroWithLength256RepeatsThePreviousByte) {
    EXPECT_EQ(Lh5Decode(LiteralThenLongRepeat(), 257), Repeat('x', 257));
}

TEST(Lh5Decoder, TheCountIsTestedBetweenSymbolsOnly) {
    // The match is copied whole although only 2 bytes were asked for.
    EXPECT_EQ(Lh5Decode(LiteralThenLongRepeat(), 2), Repeat('x', 257));
}

TEST(Lh5Decoder, ACancelMidwayRunsOnZeroBitsToTheCount) {
    test::TestRandom random(8);
    std::vector<uint8_t> plain(40000);
    for (auto& b : plain) b = static_cast<uint8_t>(random.Below(64));
    const auto coded = Lh5Encode(plain);
    ASSERT_GT(coded.size(), 3u * kCodecBufferSize);
    TCompress compress;
    int refills = 0;
    compress.OnShowProgress = [&](int32_t& percentage) {
        if (percentage > 0 && percentage < 100 && ++refills == 2) percentage = -1;
    };
    test::RecordingStream source(coded);
    MemoryStream destination;
    uint32_t checksum = 0;
    compress.RunCodec(destination, source, static_cast<int32_t>(coded.size()), static_cast<int32_t>(plain.size()),
                      kMethodLh5, checksum, true, false);
    EXPECT_EQ(source.readRequests.size(), 2u);  // no byte is asked for after the answer
    const auto out = destination.Bytes();
    ASSERT_GE(out.size(), plain.size());
    EXPECT_NE(out, plain);
    // What the first refill held expands as before.
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 5000, out.begin()));
}

TEST(Lh5Decoder, KeyedStreamsAreUnscrambledOnRead) {
    const auto plain = test::MixedData(30000, 5);
    auto coded = Lh5Encode(plain);
    const int32_t key = 0x5A3C1F07;
    for (size_t i = 0; i < coded.size(); ++i) coded[i] ^= static_cast<uint8_t>(static_cast<uint32_t>(key) >> (8 * (i % 4)));
    TCompress compress;
    compress.Key = key;
    MemoryStream source(coded);
    MemoryStream destination;
    uint32_t checksum = 0;
    compress.RunCodec(destination, source, static_cast<int32_t>(coded.size()), static_cast<int32_t>(plain.size()),
                      kMethodLh5, checksum, true, true);
    EXPECT_EQ(destination.Bytes(), plain);
    EXPECT_EQ(checksum, std::accumulate(plain.begin(), plain.end(), 0u));
}

TEST(Lh5Encoder, GivesUpOnIncompressibleDataWithinTheBudget) {
    test::TestRandom random(11);
    std::vector<uint8_t> noise(20000);
    for (auto& b : noise) b = static_cast<uint8_t>(random.Next());
    TCompress compress;
    MemoryStream source(noise);
    MemoryStream destination;
    uint32_t checksum = 0;
    EXPECT_THROW(compress.RunCodec(destination, source, 20000, 0, kMethodLh5, checksum, false, false),
                 EUnableToCompress);
    EXPECT_EQ(compress.CodecState().InBuffer, nullptr);
}

TEST(Lh5Encoder, TheArchiveComponentCompressesWithTheChecksumOfTheInput) {
    const auto plain = test::MixedData(50000, 3);
    TCompress compress;
    MemoryStream source(plain);
    MemoryStream destination;
    uint32_t checksum = 0;
    const int32_t written = compress.RunCodec(destination, source, 50000, 0, kMethodLh5, checksum, false, false);
    EXPECT_EQ(destination.Bytes(), Lh5Encode(plain));
    EXPECT_EQ(written, static_cast<int32_t>(destination.Bytes().size()));
    EXPECT_EQ(checksum, std::accumulate(plain.begin(), plain.end(), 0u));
}

}  // namespace
}  // namespace sp
