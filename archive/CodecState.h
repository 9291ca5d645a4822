#pragma once
// TCompThreadSafety: the byte layer every codec reads and writes through. Input and output are buffered
// in 8 KB blocks; the layer keeps both additive checksums, applies the key to the stored side, reports
// progress once per input refill and enforces the output budget of the compress direction.
#include <cstdint>

#include "archive/ArchiveErrors.h"
#include "archive/ProgressEvent.h"
#include "base/Stream.h"

namespace sp {

inline constexpr int32_t kCodecBufferSize = 8192;
inline constexpr int32_t kUnlimitedBudget = 0x7FFFFFFF;

// done as a percentage of total, the way progress is reported (both divisions truncate).
int32_t PercentDone(int32_t done, int32_t total);

class TCompThreadSafety {
public:
    bool RleFirstByte = false;
    bool EndOfInput = false;
    bool RleInRun = false;
    uint8_t* InBuffer = nullptr;
    uint8_t* OutBuffer = nullptr;
    uint8_t* InEnd = nullptr;
    uint8_t* InPos = nullptr;
    uint8_t* OutEnd = nullptr;
    uint8_t* OutPos = nullptr;
    Stream* InStream = nullptr;
    Stream* OutStream = nullptr;
    uint8_t RleLastByte = 0;
    int32_t RleRunCount = 0;
    uint32_t InputSum = 0;
    uint32_t OutputSum = 0;
    int32_t InputRemaining = 0;
    int32_t ChunkSize = 0;
    int32_t InputConsumed = 0;
    int32_t OutputCount = 0;
    bool XorInput = false;
    bool XorOutput = false;
    uint8_t KeyBytes[4] = {0, 0, 0, 0};
    int16_t KeyIndex = 0;
    int32_t OutputBudget = 0;
    TShowProgressEvent ProgressHandler;

    // Next input byte; 0 with EndOfInput set when there is none.
    uint8_t ReadByte() {
        if (InPos == InEnd) [[unlikely]] {
            if (!Refill()) return 0;
        }
        uint8_t b = *InPos++;
        InputSum += b;
        if (XorInput) b = KeyXor(b);
        return b;
    }

    // Appends one output byte; raises EUnableToCompress once the budget is spent.
    void WriteByte(uint8_t b) {
        if (OutputBudget <= 0) [[unlikely]] throw EUnableToCompress();
        --OutputBudget;
        if (OutPos == OutEnd) [[unlikely]] FlushFullBuffer();
        if (XorOutput) b = KeyXor(b);
        *OutPos++ = b;
        OutputSum += b;
        ++OutputCount;
    }

    uint8_t KeyXor(uint8_t b) {
        const uint8_t result = b ^ KeyBytes[KeyIndex];
        KeyIndex = static_cast<int16_t>((KeyIndex + 1) & 3);
        return result;
    }

    // Writes the bytes collected in OutBuffer and empties it.
    void FlushOutput();

private:
    // Fills InBuffer from InStream; false when no byte is to be delivered now (EndOfInput stays set).
    bool Refill();
    void FlushFullBuffer();
};

// Gives up the rest of the thread's time slice (a zero-length sleep).
void YieldTimeSlice();

}  // namespace sp
