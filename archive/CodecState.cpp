/*
 * Moves whole blocks between the streams and the buffers behind ReadByte and WriteByte, with
 * FlushOutput writing whatever a pass leaves in a partly filled output buffer.
 */
#include "archive/CodecState.h"

#include <thread>

namespace sp {

int32_t PercentDone(int32_t done, int32_t total) {
    // Large totals are divided first, so no product can overflow: 125000 of 250000 gives 125000 /
    // 2500 = 50.
    if (total > 100000) return done / (total / 100);
    return static_cast<int32_t>(static_cast<int64_t>(done) * 100 / total);
}

void YieldTimeSlice() { std::this_thread::yield(); }

bool TCompThreadSafety::Refill() {
    // Set up front so that each early return leaves it set; only a delivered block clears it.
    EndOfInput = true;
    if (InputRemaining == 0) return false;
    // Keeps the read within the pass's input: with 10000 bytes and a ChunkSize of 8192, full reads
    // take 8192, then 1808.
    if (InputRemaining < ChunkSize) ChunkSize = InputRemaining;
    const int32_t n = InStream->Read(InBuffer, ChunkSize);
    InputRemaining -= n;
    if (n <= 0) return false;
    InEnd = InBuffer + n;
    InPos = InBuffer;
    if (ProgressHandler) {
        InputConsumed += n;
        int32_t percentage = PercentDone(InputConsumed, InputConsumed + InputRemaining);
        ProgressHandler(percentage);
        if (percentage == -1) return false;
    }
    YieldTimeSlice();
    EndOfInput = false;
    return true;
}

void TCompThreadSafety::FlushFullBuffer() {
    YieldTimeSlice();
    OutStream->WriteBuffer(OutBuffer, kCodecBufferSize);
    OutPos = OutBuffer;
}

void TCompThreadSafety::FlushOutput() {
    if (OutPos > OutBuffer) OutStream->WriteBuffer(OutBuffer, static_cast<int32_t>(OutPos - OutBuffer));
    OutPos = OutBuffer;
}

}  // namespace sp
