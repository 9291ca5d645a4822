#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

#include "archive/Compress.h"
#include "support/CodecRuns.h"
#include "support/RealFiles.h"
#include "support/TestStreams.h"
#include "unit/LzhTestCodec.h"

namespace sp {
namespace {

using test::Bytes;
using test::Concat;
using test::LzhDecode;
using test::LzhEncode;
using test::LzhTrace;
using test::LzhTracedSymbol;
using test::Repeat;

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, alphabet - 1);
    std::vector<uint8_t> out(n);
    for (auto& b : out) b = static_cast<uint8_t>(byte(random));
    return out;
}

constexpr size_t kPinnedSize = 20784;
constexpr uint64_t kPinnedHash = 10173851866135729085ull;

constexpr int Match(int length) { return length + kLzhMatchSymbolBias; }

TEST(LzhCompress, OneByteIsANineBitLiteralAndTheFlush) {
    EXPECT_EQ(Bytes({0xE6, 0x80}), LzhEncode(Bytes({0x41})));
}

TEST(LzhCompress, LongRunBecomesTwoLiteralsAndTwoNearestMatches) {
    const auto plain = Concat(Bytes({0x41}), Repeat(0x58, 100));
    const auto coded = LzhEncode(plain);
    EXPECT_EQ(Bytes({0xE6, 0xF9, 0x39, 0xA0, 0x0B, 0x00, 0x00}), coded);
    const std::vector<LzhTracedSymbol> expected = {{0x41}, {0x58}, {Match(60), 0}, {Match(39), 0}};
    EXPECT_EQ(expected, LzhTrace(coded, plain.size()));
    EXPECT_EQ(plain, LzhDecode(coded, static_cast<int32_t>(plain.size())));
}

TEST(LzhCompress, RepeatedTripleIsAMatchOfThree) {
    const auto plain = Text("abcabc");
    const auto coded = LzhEncode(plain);
    const std::vector<LzhTracedSymbol> expected = {{'a'}, {'b'}, {'c'}, {Match(3), 2}};
    EXPECT_EQ(expected, LzhTrace(coded, plain.size()));
    EXPECT_EQ(plain, LzhDecode(coded, 6));
}

TEST(LzhCompress, TwoRepeatedBytesAreNeverAMatch) {
    const auto trace = LzhTrace(LzhEncode(Text("qxqx")), 4);
    const std::vector<LzhTracedSymbol> expected = {{'q'}, {'x'}, {'q'}, {'x'}};
    EXPECT_EQ(expected, trace);
}

// The window starts as spaces, so leading spaces are a match into it right away.
TEST(LzhCompress, LeadingSpacesMatchTheInitialWindow) {
    const auto plain = Concat(Repeat(' ', 45), Text("end"));
    const auto coded = LzhEncode(plain);
    const auto trace = LzhTrace(coded, plain.size());
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(Match(45), trace[0].symbol);
    EXPECT_EQ(plain, LzhDecode(coded, static_cast<int32_t>(plain.size())));
}

// Among equally long matches on the search path the nearest wins: at the last "abcd" the descent meets
// the copy at distance 10 first and then the one at distance 5.
TEST(LzhCompress, NearestOfEquallyLongMatchesWins) {
    const auto plain = Text("abcdQabcdRabcdS");
    const std::vector<LzhTracedSymbol> expected = {{'a'}, {'b'}, {'c'},          {'d'}, {'Q'},
                                                   {Match(4), 4}, {'R'}, {Match(4), 4}, {'S'}};
    EXPECT_EQ(expected, LzhTrace(LzhEncode(plain), plain.size()));
}

// The last matches are clamped to the bytes actually left.
TEST(LzhCompress, InputEndingInsideTheLookaheadClampsTheLastMatch) {
    const auto plain = Concat(Text("ab"), Repeat('z', 70));
    const auto trace = LzhTrace(LzhEncode(plain), plain.size());
    const std::vector<LzhTracedSymbol> expected = {{'a'}, {'b'}, {'z'}, {Match(60), 0}, {Match(9), 0}};
    EXPECT_EQ(expected, trace);
}

// Generated text with repeats at every distance, coded once: any change to the match finder's choices or to
// the model shows up here as a different stream. The pin holds the stream of the current encoder.
TEST(LzhCompress, StreamOfGeneratedTextIsPinned) {
    std::mt19937 random(2024);  // the engine's output is fixed by the standard
    std::vector<uint8_t> plain;
    while (plain.size() < 150000) {
        const uint32_t x = random();
        if (x % 4 == 0 && plain.size() > 5000) {
            const size_t from = plain.size() - 1 - (x >> 8) % 4090;
            for (size_t k = 0; k < 3 + (x >> 20) % 70; ++k) plain.push_back(plain[from + k]);
        } else {
            plain.push_back(static_cast<uint8_t>("etaoin shrdlu\n"[(x >> 8) % 14]));
        }
    }
    const auto coded = LzhEncode(plain);
    EXPECT_EQ(plain, LzhDecode(coded, static_cast<int32_t>(plain.size())));
    EXPECT_EQ(kPinnedSize, coded.size());
    EXPECT_EQ(kPinnedHash, test::StreamHash(coded));
}

// Text of a few letters, with runs and copies from anywhere in the window: most strings share their tree
// with their neighbours, many are equal over all 60 bytes, and the window wraps.
std::vector<uint8_t> FewLetters(unsigned seed, int letters, size_t n) {
    std::mt19937 random(seed);
    std::vector<uint8_t> out;
    while (out.size() < n) {
        const uint32_t x = random();
        if (x % 8 == 0 && out.size() > 100) {
            const size_t from = out.size() - 1 - (x >> 8) % std::min<size_t>(out.size(), 4095);
            for (size_t k = 0; k < 3 + (x >> 20) % 100; ++k) out.push_back(out[from + k]);
        } else if (x % 8 == 1) {
            out.insert(out.end(), (x >> 24) % 90, static_cast<uint8_t>('a' + (x >> 8) % letters));
        } else {
            out.push_back(static_cast<uint8_t>('a' + (x >> 8) % letters));
        }
    }
    out.resize(n);
    return out;
}

// The pins are the streams of an encoder that makes every tree operation one at a time, in the order the
// format lays down; the encoder takes some of them together and must not change a byte.
TEST(LzhCompress, StreamsOfFewLettersArePinned) {
    struct Pin {
        unsigned seed;
        int letters;
        size_t length;
        size_t codedSize;
        uint64_t hash;
    };
    const Pin pins[] = {
        {1, 1, 4157, 115, 971424989258130364ull},     {2, 2, 4157, 293, 8604530689213117898ull},
        {3, 3, 9001, 732, 7307728493294392608ull},    {4, 5, 12288, 1110, 1534055288490042363ull},
        {5, 26, 20000, 2130, 15868444175170675958ull}, {6, 2, 61, 5, 2946241702425877390ull},
        {7, 4, 4097, 394, 12103396144601536005ull},   {5, 3, 30000, 2060, 3847601545860296515ull},
        {22, 8, 30000, 2974, 14591860539600690893ull}, {69, 2, 30000, 1599, 15532428769143557475ull},
    };
    for (const Pin& pin : pins) {
        SCOPED_TRACE(pin.seed);
        const auto plain = FewLetters(pin.seed, pin.letters, pin.length);
        const auto coded = LzhEncode(plain);
        EXPECT_EQ(plain, LzhDecode(coded, static_cast<int32_t>(plain.size())));
        EXPECT_EQ(pin.codedSize, coded.size());
        EXPECT_EQ(pin.hash, test::StreamHash(coded));
    }
}

TEST(LzhCompress, EmptyInputWritesNothing) {
    uint32_t checksum = 1;
    EXPECT_TRUE(LzhEncode({}, &checksum).empty());
    EXPECT_EQ(0u, checksum);
}

struct RoundTripCase {
    const char* name;
    std::vector<uint8_t> plain;
};

// Each case exercises a different part of the match finder: replacement of 60-byte-equal strings, deletion
// of nodes with one and two children as the window slides, the mirror bytes, long literal stretches.
TEST(LzhCodec, RoundTrips) {
    std::vector<uint8_t> allBytes(256);
    std::iota(allBytes.begin(), allBytes.end(), 0);
    std::vector<uint8_t> periodic;
    for (int i = 0; i < 30000; ++i) periodic.push_back(static_cast<uint8_t>("0123456789abcdefg"[i % 17]));
    std::vector<uint8_t> sawtooth;
    for (int i = 0; i < 20000; ++i) sawtooth.push_back(static_cast<uint8_t>((i * 7) % 251 ^ (i >> 9)));
    const RoundTripCase cases[] = {
        {"single byte", Bytes({0})},
        {"two equal bytes", Bytes({7, 7})},
        {"exactly sixty equal bytes", Repeat(0xAA, 60)},
        {"all byte values", allBytes},
        {"long run", Repeat(0, 100000)},
        {"periodic", periodic},
        {"sawtooth", sawtooth},
        {"random", RandomBytes(50000, 1)},
        {"small alphabet", RandomBytes(70000, 2, 3)},
        {"text-like", RandomBytes(40000, 3, 40)},
        {"random then repeated", Concat(RandomBytes(5000, 4), RandomBytes(5000, 4))},
    };
    for (const auto& c : cases) {
        uint32_t encodeSum = 0;
        uint32_t decodeSum = 0;
        const auto coded = LzhEncode(c.plain, &encodeSum);
        EXPECT_EQ(c.plain, LzhDecode(coded, static_cast<int32_t>(c.plain.size()), &decodeSum)) << c.name;
        EXPECT_EQ(std::accumulate(c.plain.begin(), c.plain.end(), 0u), encodeSum) << c.name;
        EXPECT_EQ(encodeSum, decodeSum) << c.name;
    }
}

// Real files of several megabytes: tens of thousands of symbols each, so the model rescales many times.
TEST(LzhCodec, RealFilesRoundTripAcrossManyRescales) {
    const auto corpus = test::RealFileCorpus(3u << 20, 1u << 20);
    ASSERT_FALSE(corpus.empty());
    size_t symbols = 0;
    for (const auto& file : corpus) {
        const auto coded = LzhEncode(file.bytes);
        ASSERT_EQ(file.bytes, LzhDecode(coded, static_cast<int32_t>(file.bytes.size()))) << file.path;
        if (symbols < 100000) symbols += LzhTrace(coded, file.bytes.size()).size();
    }
    EXPECT_GE(symbols, 100000u);
}

TEST(LzhExpand, CountZeroReadsNothing) {
    test::RecordingStream source(Bytes({0xE6, 0x80}));
    MemoryStream destination;
    CodecPass pass;
    pass.source = &source;
    pass.destination = &destination;
    pass.sourceSize = 2;
    pass.expandedSize = 0;
    pass.method = kMethodLzh;
    TCompThreadSafety state;
    uint32_t checksum = 5;
    RunCodecPass(state, pass, checksum);
    EXPECT_TRUE(source.readRequests.empty());
    EXPECT_TRUE(destination.Bytes().empty());
    EXPECT_EQ(0u, checksum);
}

// A match is copied whole even past the requested count; the count is tested between symbols only.
TEST(LzhExpand, MatchIsCopiedWholePastTheCount) {
    const auto coded = LzhEncode(Concat(Bytes({0x41}), Repeat(0x58, 100)));
    EXPECT_EQ(2u, LzhDecode(coded, 2).size());
    EXPECT_EQ(62u, LzhDecode(coded, 3).size());
    EXPECT_EQ(101u, LzhDecode(coded, 63).size());
}

// Past the stored bytes the decoder sees zero bits and still produces the count.
TEST(LzhExpand, ShortStreamIsPaddedWithZeroBits) {
    const auto plain = RandomBytes(3000, 9, 16);
    auto coded = LzhEncode(plain);
    coded.resize(coded.size() / 2);
    const auto out = LzhDecode(coded, 3000);
    ASSERT_GE(out.size(), 3000u);
    EXPECT_EQ(0, std::memcmp(plain.data(), out.data(), 1000));
    EXPECT_EQ(LzhDecode(Concat(coded, Repeat(0, 4000)), 3000), out);
}

TEST(LzhExpand, GarbageStreamsProduceTheCountWithoutFailing) {
    for (unsigned seed = 0; seed < 20; ++seed) {
        const auto noise = RandomBytes(500, seed);
        const auto out = LzhDecode(noise, 4000);
        EXPECT_GE(out.size(), 4000u);
        EXPECT_LE(out.size(), 4000u + 59);
    }
}

// A progress answer of -1 leaves the input ended; the decoder runs on, on zero bits, to the count.
TEST(LzhExpand, CancelledInputStillProducesTheCount) {
    const auto plain = RandomBytes(60000, 11, 8);
    const auto coded = LzhEncode(plain);
    ASSERT_GT(coded.size(), 8192u);
    MemoryStream source(coded);
    MemoryStream destination;
    CodecPass pass;
    pass.source = &source;
    pass.destination = &destination;
    pass.sourceSize = static_cast<int32_t>(coded.size());
    pass.expandedSize = static_cast<int32_t>(plain.size());
    pass.method = kMethodLzh;
    pass.progress = [](int32_t& percentage) {
        if (percentage > 0 && percentage < 100) percentage = -1;
    };
    TCompThreadSafety state;
    uint32_t checksum = 0;
    RunCodecPass(state, pass, checksum);
    const auto& out = destination.Bytes();
    EXPECT_GE(out.size(), plain.size());
    EXPECT_LE(out.size(), plain.size() + 59);
    EXPECT_NE(std::vector<uint8_t>(out.begin(), out.begin() + 60000), plain);
}

// Through the archive component: the budget stops an encoder whose output would not be smaller, and a
// keyed entry round-trips.
TEST(LzhCodec, ComponentBudgetAndKey) {
    TCompress compress;
    const auto noise = RandomBytes(20000, 5);
    MemoryStream source(noise);
    MemoryStream sink;
    uint32_t checksum = 0;
    EXPECT_THROW(compress.RunCodec(sink, source, 20000, 0, kMethodLzh, checksum, false, false), EUnableToCompress);

    compress.Key = 0x1234ABCD;
    const auto plain = Concat(Text("keyed entry "), Repeat('k', 5000));
    MemoryStream plainSource(plain);
    MemoryStream stored;
    const int32_t storedSize = compress.RunCodec(stored, plainSource, static_cast<int32_t>(plain.size()), 0,
                                                 kMethodLzh, checksum, false, false);
    EXPECT_EQ(static_cast<int32_t>(stored.Bytes().size()), storedSize);
    EXPECT_NE(LzhEncode(plain), stored.Bytes());
    stored.SetPosition(0);
    MemoryStream expanded;
    uint32_t expandedSum = 0;
    compress.RunCodec(expanded, stored, storedSize, static_cast<int32_t>(plain.size()), kMethodLzh, expandedSum,
                      true, true);
    EXPECT_EQ(plain, expanded.Bytes());
    EXPECT_EQ(checksum, expandedSum);
}

}  // namespace
}  // namespace sp
