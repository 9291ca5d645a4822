/*
 * Pins down what TCompress does with runs of bytes: coded output, checksum, result, progress
 * reports and the life of its buffers. Vectors go through in-memory streams, and where the number
 * and size of reads or writes matter, a recording stream stands in for them. The RLE vectors are
 * encoded by a separate path without a size limit and decoded through RunCodec, which when
 * compressing refuses output larger than its source. Tests share nothing but the constant vector
 * table; each makes its own TCompress, sometimes using it for several passes in a row.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "archive/ArchiveFormat.h"
#include "archive/Compress.h"
#include "support/CodecRuns.h"
#include "support/TestStreams.h"

namespace sp {
namespace {

using test::Bytes;
using test::Concat;
using test::RecordingStream;
using test::Repeat;

using PassResult = test::WholeRun;

// Runs one RunCodec call over the whole input and gathers output, checksum and result. An
// exception from RunCodec passes through to the caller, so a pass that gives up yields no
// PassResult.
PassResult RunPass(TCompress& compress, const std::vector<uint8_t>& input, uint8_t method, bool expand,
               int32_t expandedSize = 0, bool keyedRead = false) {
    MemoryStream source(input);
    MemoryStream destination;
    PassResult r;
    // A nonzero start value shows that RunCodec clears the checksum itself; if it merely added to
    // it, the comparisons with Sum would fail.
    r.checksum = 0xCCCCCCCC;
    r.result = compress.RunCodec(destination, source, static_cast<int32_t>(input.size()), expandedSize, method,
                                 r.checksum, expand, keyedRead);
    r.output = destination.Bytes();
    return r;
}

// Compresses without the budget, as the command-line encoder does.
PassResult EncodeUnbudgeted(const std::vector<uint8_t>& input, uint8_t method) {
    return test::RunWholeBuffer(input, method, false, 0);
}

// The 0u makes the running total unsigned 32-bit, the same type as the checksum, so both wrap
// alike.
uint32_t Sum(const std::vector<uint8_t>& bytes) { return std::accumulate(bytes.begin(), bytes.end(), 0u); }

// One vector, read in both directions: plain must encode to exactly coded, and coded must decode
// back to plain.
struct RleCase {
    const char* name;
    std::vector<uint8_t> plain;
    std::vector<uint8_t> coded;
};

// A run is its byte, the marker 0x94 and a count that includes the byte already written, so three
// X become X, 0x94, 3. The count stops at 255: 300 times 0x58 is coded as 255 and then, after a
// new literal, 0x2D, which is 45. Pairs stay literal because coding them would take three bytes,
// and a marker in the data is written as 0x94, 0.
const std::vector<RleCase>& RleCases() {
    static const std::vector<RleCase> cases = {
        {"empty", {}, {}},
        {"three equal bytes", Bytes({'X', 'X', 'X'}), Bytes({'X', 0x94, 0x03})},
        {"two equal bytes stay", Bytes({'X', 'X'}), Bytes({'X', 'X'})},
        {"marker escaped", Bytes({0x94}), Bytes({0x94, 0x00})},
        {"no run of the marker", Bytes({0x94, 0x94}), Bytes({0x94, 0x00, 0x94, 0x00})},
        {"first zero is a literal", Bytes({0x00, 0x01}), Bytes({0x00, 0x01})},
        {"300 equal bytes", Concat(Bytes({0x41}), Repeat(0x58, 300)),
         Bytes({0x41, 0x58, 0x94, 0xFF, 0x58, 0x94, 0x2D})},
        {"255 is one run", Repeat(7, 255), Bytes({7, 0x94, 0xFF})},
        {"256 opens a literal", Repeat(7, 256), Bytes({7, 0x94, 0xFF, 7})},
        {"257 leaves a pair", Repeat(7, 257), Bytes({7, 0x94, 0xFF, 7, 7})},
        {"run then marker", Bytes({5, 5, 5, 0x94, 6}), Bytes({5, 0x94, 3, 0x94, 0, 6})},
        {"run then other", Bytes({5, 5, 6, 6, 6, 6}), Bytes({5, 5, 6, 0x94, 4})},
    };
    return cases;
}

TEST(Rle, EncodesAndDecodesTheVectors) {
    for (const auto& c : RleCases()) {
        TCompress compress;
        // Some vectors grow, such as the lone marker from one byte to two; RunPass would end those
        // with EUnableToCompress.
        const auto encoded = EncodeUnbudgeted(c.plain, kMethodRle);
        EXPECT_EQ(encoded.output, c.coded) << c.name;
        EXPECT_EQ(encoded.checksum, Sum(c.plain)) << c.name;
        EXPECT_EQ(encoded.result, static_cast<int32_t>(c.coded.size())) << c.name;
        const auto decoded = RunPass(compress, c.coded, kMethodRle, true);
        EXPECT_EQ(decoded.output, c.plain) << c.name;
        EXPECT_EQ(decoded.checksum, Sum(c.plain)) << c.name;
    }
}

TEST(Rle, DecoderReadsOddStreamsAsDocumented) {
    struct Case {
        const char* name;
        std::vector<uint8_t> coded;
        std::vector<uint8_t> plain;
    };
    // The decoder remembers the last byte, which is 0 at the start, so a leading pair with count 4
    // adds three zeros. After a pair the remembered byte is the marker itself, so the second pair
    // in the last case adds two 0x94. A marker with nothing after it comes out as a plain byte.
    const Case cases[] = {
        {"ends after the marker", Bytes({'A', 0x94}), Bytes({'A', 0x94})},
        {"starts with a pair", Bytes({0x94, 4}), Bytes({0, 0, 0})},
        {"pair of one adds nothing", Bytes({'A', 0x94, 1}), Bytes({'A'})},
        {"pair after a pair repeats the marker", Bytes({'A', 0x94, 2, 0x94, 3}), Bytes({'A', 'A', 0x94, 0x94})},
    };
    for (const auto& c : cases) {
        TCompress compress;
        EXPECT_EQ(RunPass(compress, c.coded, kMethodRle, true).output, c.plain) << c.name;
    }
}

TEST(Rle, RoundTripsEveryByteValueAndLongMixedRuns) {
    std::vector<uint8_t> plain;
    for (int v = 0; v < 256; ++v)
        for (int n = 1; n <= (v % 7) * 60 + 1; ++n) plain.push_back(static_cast<uint8_t>(v));
    TCompress compress;
    const auto encoded = RunPass(compress, plain, kMethodRle, false);
    EXPECT_EQ(RunPass(compress, encoded.output, kMethodRle, true).output, plain);
}

TEST(StoredCopy, CopiesBothDirectionsWithTheChecksum) {
    std::vector<uint8_t> plain(20000);
    // 31 is odd, so the pattern takes all 256 values before it repeats, and 20000 bytes need more
    // than two 8192-byte buffers.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 31);
    for (bool expand : {true, false}) {
        TCompress compress;
        const auto r = RunPass(compress, plain, kMethodNon, expand);
        EXPECT_EQ(r.output, plain);
        EXPECT_EQ(r.checksum, Sum(plain));
        EXPECT_EQ(r.result, expand ? 20001 : 20000);  // the expand direction counts from 1
    }
}

TEST(RunCodec, CompressingGivesUpOnceTheOutputWouldExceedTheSourceSize) {
    TCompress compress;
    // Output of exactly the source size is still accepted; the two throwing cases below each need
    // one byte more than they have.
    EXPECT_EQ(RunPass(compress, Bytes({1, 2, 3}), kMethodNon, false).result, 3);
    EXPECT_THROW(RunPass(compress, Bytes({0x94}), kMethodRle, false), EUnableToCompress);
    EXPECT_THROW(RunPass(compress, Bytes({1, 0x94, 2}), kMethodRle, false), EUnableToCompress);
    EXPECT_EQ(RunPass(compress, Repeat(4, 10), kMethodRle, false).output, Bytes({4, 0x94, 10}));
}

TEST(RunCodec, MethodsWithoutACodecRunNothing) {
    for (uint8_t method : {uint8_t{kMethodCus}, uint8_t{5}, uint8_t{255}}) {
        for (bool expand : {true, false}) {
            TCompress compress;
            RecordingStream source(Bytes({1, 2, 3}));
            RecordingStream destination;
            // The 77 must become 0: the checksum is cleared even when no codec runs for the
            // method.
            uint32_t checksum = 77;
            compress.RunCodec(destination, source, 3, 3, method, checksum, expand, false);
            EXPECT_EQ(checksum, 0u);
            EXPECT_TRUE(source.readRequests.empty());
            EXPECT_TRUE(destination.writes.empty());
        }
    }
}

TEST(RunCodec, ACancelBeforeTheStartTouchesNothing) {
    TCompress compress;
    std::vector<int32_t> reports;
    compress.OnShowProgress = [&](int32_t& percentage) {
        reports.push_back(percentage);
        // The percentage is passed by reference, and -1 written into it asks for a stop. Here that
        // happens at the opening report of 0, before the checksum is cleared, so the 77 survives.
        percentage = -1;
    };
    RecordingStream source(Bytes({1, 2, 3}));
    RecordingStream destination;
    uint32_t checksum = 77;
    EXPECT_EQ(compress.RunCodec(destination, source, 3, 3, kMethodNon, checksum, true, false), 0);
    EXPECT_EQ(checksum, 77u);
    EXPECT_EQ(reports, (std::vector<int32_t>{0}));
    EXPECT_TRUE(source.readRequests.empty());
    EXPECT_TRUE(destination.writes.empty());
    EXPECT_EQ(compress.CodecState().InBuffer, nullptr);
}

TEST(RunCodec, ReportsZeroThenEachRefillThenOneHundred) {
    TCompress compress;
    std::vector<int32_t> reports;
    compress.OnShowProgress = [&](int32_t& percentage) { reports.push_back(percentage); };
    const auto r = RunPass(compress, Repeat(1, 44041), kMethodNon, true);
    // 44041 bytes take six refills of up to 8192. Percentages are cut off, not rounded: 8192 of
    // 44041 is 18.6 and is reported as 18. The last refill gives the first 100, the end of the run
    // the second.
    EXPECT_EQ(reports, (std::vector<int32_t>{0, 18, 37, 55, 74, 93, 100, 100}));
    EXPECT_EQ(r.output.size(), 44041u);
}

TEST(RunCodec, AnAnswerOfMinusOneMidwayEndsTheStoredCopy) {
    TCompress compress;
    int refills = 0;
    compress.OnShowProgress = [&](int32_t& percentage) {
        // Leaving out 0 and 100 counts only refills in between. The stop comes at the second,
        // reported as 37, so just the first 8192 bytes reach the output.
        if (percentage > 0 && percentage < 100 && ++refills == 2) percentage = -1;
    };
    const auto r = RunPass(compress, Repeat(1, 44041), kMethodNon, true);
    EXPECT_EQ(r.output.size(), 8192u);
}

TEST(RunCodec, FlushesThePartialBufferOnceAtTheEnd) {
    TCompress compress;
    RecordingStream source(Repeat(3, 10000));
    RecordingStream destination;
    uint32_t checksum = 0;
    compress.RunCodec(destination, source, 10000, 0, kMethodNon, checksum, true, false);
    EXPECT_EQ(destination.writes, (std::vector<int32_t>{8192, 1808}));
}

TEST(RunCodec, AnExceptionReleasesTheBuffersAndSkipsTheFlushAndFinalReport) {
    TCompress compress;
    std::vector<int32_t> reports;
    compress.OnShowProgress = [&](int32_t& percentage) { reports.push_back(percentage); };
    RecordingStream source(Bytes({0x94, 0x94, 0x94, 0x94}));
    RecordingStream destination;
    uint32_t checksum = 0;
    EXPECT_THROW(compress.RunCodec(destination, source, 4, 0, kMethodRle, checksum, false, false),
                 EUnableToCompress);
    // The few bytes coded before the throw were still in the output buffer and must not reach the
    // destination.
    EXPECT_TRUE(destination.writes.empty());
    EXPECT_EQ(reports, (std::vector<int32_t>{0, 100}));  // the start and the one refill; no final call
    EXPECT_EQ(compress.CodecState().InBuffer, nullptr);
    EXPECT_EQ(compress.CodecState().OutBuffer, nullptr);
}

TEST(RunCodec, KeyScramblesTheStoredSideOnly) {
    TCompress compress;
    // The key bytes apply lowest first, 01 02 03 04, and start over at the fifth byte, hence 0x11
    // at both ends of the expected output. The checksum is taken over the plain bytes.
    compress.Key = 0x04030201;
    const auto plain = Bytes({0x10, 0x10, 0x10, 0x10, 0x10});
    MemoryStream source(plain);
    MemoryStream destination;
    CodecPass pass;
    pass.source = &source;
    pass.destination = &destination;
    pass.sourceSize = 5;
    pass.expand = false;
    pass.key = compress.Key;
    uint32_t checksum = 0;
    RunCodecPass(compress.CodecState(), pass, checksum);
    EXPECT_EQ(destination.Bytes(), Bytes({0x11, 0x12, 0x13, 0x14, 0x11}));
    EXPECT_EQ(checksum, Sum(plain));

    EXPECT_EQ(RunPass(compress, destination.Bytes(), kMethodNon, true, 5, true).output, plain);
    // With keyedRead false the key set on compress is ignored, and the scrambled bytes come out
    // unchanged.
    EXPECT_EQ(RunPass(compress, destination.Bytes(), kMethodNon, true, 5, false).output, destination.Bytes());
}

}  // namespace
}  // namespace sp
