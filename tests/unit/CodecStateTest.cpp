/*
 * Exercises the buffered byte layer beneath the codecs, one ReadByte or WriteByte at a time, over
 * streams that record each request. Reading refills an input buffer from the stream, reports
 * progress and signals the end through a flag, not through the returned value. Writing collects
 * bytes in an output buffer and passes them on only when room is needed, within a byte budget.
 * Both directions keep a byte sum and can apply a four-byte key, and the sums cover the bytes as
 * they are stored in the stream.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "archive/CodecState.h"
#include "support/TestStreams.h"

namespace sp {
namespace {

using test::RecordingStream;

// A byte layer set up the way a codec pass sets it up, over its own buffers.
struct Layer {
    // InPos equal to InEnd marks the input buffer as empty, so the first ReadByte refills. OutEnd
    // lies one past the last byte. The state points into this object's own buffers and streams, so
    // a Layer must stay where it was built.
    explicit Layer(std::vector<uint8_t> input, int32_t budget = kUnlimitedBudget)
        : in(std::move(input)) {
        state.InStream = &in;
        state.OutStream = &out;
        state.InBuffer = state.InPos = state.InEnd = inBuffer;
        state.OutBuffer = state.OutPos = outBuffer;
        state.OutEnd = outBuffer + kCodecBufferSize;
        state.InputRemaining = static_cast<int32_t>(in.Bytes().size());
        state.ChunkSize = kCodecBufferSize;
        state.OutputBudget = budget;
    }
    // Reads until EndOfInput; returns how many bytes were delivered.
    size_t Drain() {
        // ReadByte returns 0 at the end, which is also a valid byte, so the flag decides. It is
        // tested before counting, which leaves the final call out.
        size_t n = 0;
        for (;;) {
            state.ReadByte();
            if (state.EndOfInput) return n;
            ++n;
        }
    }
    RecordingStream in;
    RecordingStream out;
    uint8_t inBuffer[kCodecBufferSize];
    uint8_t outBuffer[kCodecBufferSize];
    TCompThreadSafety state;
};

TEST(ReadByte, RefillsInChunksOfAtMost8192AndNeverAsksBeyondTheInput) {
    struct Case {
        size_t size;
        std::vector<int32_t> requests;
    };
    // For 10000 bytes the second request is 10000 - 8192 = 1808. An empty input causes no request,
    // and neither does the end of an exact multiple such as 16384.
    const Case cases[] = {{0, {}}, {1, {1}}, {8192, {8192}}, {10000, {8192, 1808}}, {16384, {8192, 8192}}};
    for (const auto& c : cases) {
        Layer layer(std::vector<uint8_t>(c.size, 7));
        EXPECT_EQ(layer.Drain(), c.size) << c.size;
        EXPECT_EQ(layer.in.readRequests, c.requests) << c.size;
        EXPECT_EQ(layer.state.ReadByte(), 0);
        EXPECT_TRUE(layer.state.EndOfInput);
        EXPECT_EQ(layer.state.InputSum, 7u * c.size);
    }
}

TEST(ReadByte, ShortReadsAreAcceptedAndTheChunkNeverGrowsBack) {
    Layer layer(std::vector<uint8_t>(20000, 1));
    // Each read yields at most 5000 of the bytes asked for. After three reads 20000 - 15000 = 5000
    // remain, so the fourth request shrinks to that.
    layer.in.shortReadLimit = 5000;
    EXPECT_EQ(layer.Drain(), 20000u);
    EXPECT_EQ(layer.in.readRequests, (std::vector<int32_t>{8192, 8192, 8192, 5000}));
}

TEST(ReadByte, AnEmptyReadEndsTheInputWithoutProgress) {
    Layer layer({});
    layer.state.InputRemaining = 100;  // claims more than the stream holds
    int calls = 0;
    layer.state.ProgressHandler = [&](int32_t&) { ++calls; };
    EXPECT_EQ(layer.state.ReadByte(), 0);
    EXPECT_TRUE(layer.state.EndOfInput);
    EXPECT_EQ(calls, 0);
}

std::vector<int32_t> ProgressReports(size_t size) {
    Layer layer(std::vector<uint8_t>(size, 0));
    std::vector<int32_t> reports;
    layer.state.ProgressHandler = [&](int32_t& percentage) { reports.push_back(percentage); };
    layer.Drain();
    return reports;
}

TEST(ReadByte, ReportsProgressOncePerRefill) {
    // 500692 bytes take 61 full refills and a rest of 980, so 62 reports. The first is 8192 * 100
    // / 500692 = 1.6, cut to 1.
    const auto big = ProgressReports(500692);
    ASSERT_EQ(big.size(), 62u);
    EXPECT_EQ(std::vector<int32_t>(big.begin(), big.begin() + 8), (std::vector<int32_t>{1, 3, 4, 6, 8, 9, 11, 13}));
    EXPECT_EQ(std::vector<int32_t>(big.end() - 3, big.end()), (std::vector<int32_t>{98, 99, 100}));
    EXPECT_EQ(ProgressReports(44041), (std::vector<int32_t>{18, 37, 55, 74, 93, 100}));
    EXPECT_EQ(ProgressReports(1830), (std::vector<int32_t>{100}));
}

TEST(ReadByte, AnAnswerOfMinusOneEndsInputButLeavesTheRefilledBytesReadable) {
    Layer layer(std::vector<uint8_t>(10000, 9));
    // Setting the percentage to -1 is how a handler cancels. The refill has already happened by
    // then, so its bytes stay in the buffer.
    layer.state.ProgressHandler = [](int32_t& percentage) { percentage = -1; };
    EXPECT_EQ(layer.state.ReadByte(), 0);
    EXPECT_TRUE(layer.state.EndOfInput);
    EXPECT_EQ(layer.state.ReadByte(), 9);  // the refill's bytes are still delivered
    EXPECT_TRUE(layer.state.EndOfInput);   // while the flag stays set
    // Without this the second refill would cancel again. One byte of the first 8192 has been
    // delivered, so the loop reads the other 8191 and the call after it refills.
    layer.state.ProgressHandler = nullptr;
    for (int i = 1; i < 8192; ++i) layer.state.ReadByte();
    EXPECT_EQ(layer.state.ReadByte(), 9);  // the next refill clears it again
    EXPECT_FALSE(layer.state.EndOfInput);
}

TEST(PercentDone, TruncatesInBothForms) {
    struct Case {
        int32_t done, total, percent;
    };
    // The last pair would overflow if done were multiplied by 100 in 32 bits.
    const Case cases[] = {{0, 1, 0},           {1, 3, 33},          {8192, 44041, 18},       {44041, 44041, 100},
                          {100000, 100000, 100}, {8192, 500692, 1},   {16384, 500692, 3},      {500692, 500692, 100},
                          {0x7FFFFFFF, 0x7FFFFFFF, 100}};
    for (const auto& c : cases) EXPECT_EQ(PercentDone(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST(WriteByte, AFullBufferIsWrittenWhenTheNextByteArrives) {
    Layer layer({});
    for (int i = 0; i < 8192; ++i) layer.state.WriteByte(static_cast<uint8_t>(i));
    EXPECT_TRUE(layer.out.writes.empty());
    // Byte 8193 forces out the full buffer and then becomes the first byte of the next one. It
    // stays there, so the end of a pass needs a separate flush.
    layer.state.WriteByte(0xAB);
    EXPECT_EQ(layer.out.writes, (std::vector<int32_t>{8192}));
    EXPECT_EQ(layer.state.OutPos - layer.state.OutBuffer, 1);
    EXPECT_EQ(layer.state.OutBuffer[0], 0xAB);
    EXPECT_EQ(layer.state.OutputCount, 8193);
}

TEST(WriteByte, TheBudgetAllowsExactlyItsBytes) {
    Layer layer({}, 3);
    for (int i = 0; i < 3; ++i) layer.state.WriteByte(1);
    // The budget is checked before the byte is stored or counted, so the count stays at 3.
    EXPECT_THROW(layer.state.WriteByte(1), EUnableToCompress);
    EXPECT_EQ(layer.state.OutputCount, 3);
    EXPECT_TRUE(layer.out.writes.empty());
}

TEST(WriteByte, AFailedStreamWriteIsTheStreamsError) {
    Layer layer({});
    test::FailingWriteStream failing;
    layer.state.OutStream = &failing;
    for (int i = 0; i < 8192; ++i) layer.state.WriteByte(0);
    EXPECT_THROW(layer.state.WriteByte(0), EWriteError);
}

TEST(KeyXor, CyclesThroughTheKeyBytesLeastSignificantFirst) {
    Layer layer({});
    layer.state.XorOutput = true;
    const uint32_t key = 0x44332211;
    for (int i = 0; i < 4; ++i) layer.state.KeyBytes[i] = static_cast<uint8_t>(key >> (8 * i));
    for (int i = 0; i < 5; ++i) layer.state.WriteByte(0xF0);
    const std::vector<uint8_t> stored(layer.state.OutBuffer, layer.state.OutPos);
    // 0xF0 xor 0x11, 0x22, 0x33 and 0x44 gives the first four bytes; the fifth starts over with
    // 0x11.
    EXPECT_EQ(stored, test::Bytes({0xE1, 0xD2, 0xC3, 0xB4, 0xE1}));
    EXPECT_EQ(layer.state.OutputSum, 0xE1u + 0xD2 + 0xC3 + 0xB4 + 0xE1);  // after the key
}

TEST(KeyXor, InputSumIsTakenBeforeTheKey) {
    Layer layer(test::Bytes({0x10, 0x20}));
    layer.state.XorInput = true;
    layer.state.KeyBytes[0] = 0xFF;
    layer.state.KeyBytes[1] = 0x01;
    EXPECT_EQ(layer.state.ReadByte(), 0xEF);
    EXPECT_EQ(layer.state.ReadByte(), 0x21);
    // 0x10 + 0x20, the bytes as read. The writer sums after applying the key, so both sides arrive
    // at the same value.
    EXPECT_EQ(layer.state.InputSum, 0x30u);
}

}  // namespace
}  // namespace sp
