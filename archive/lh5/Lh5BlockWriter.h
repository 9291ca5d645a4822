#pragma once
// The LH5 encoder's block buffer and block output. Items (literals and matches) are collected with
// their counts; a full buffer is sent as one block with codes built from those counts.
//
// Buffer layout: each group of up to eight items starts with a flag byte whose bits, from bit 7 down,
// mark the items that are matches. A literal is one byte; a match is three: length - 3, then the position
// value, high byte first.
#include <bit>
#include <cstdint>

#include "archive/lh5/Lh5BitWriter.h"
#include "archive/lh5/Lh5DecodeTable.h"

namespace sp {

class Lh5BlockWriter {
public:
    explicit Lh5BlockWriter(TCompThreadSafety& state) : output_(state) {}

    // Collects one item: a literal (c below 256) or a match (c = length + 253, p its position value).
    void Lh5Output(int c, uint32_t p) {
        Lh5FlagMask >>= 1;
        if (Lh5FlagMask == 0) StartGroup();
        Lh5Buf[Lh5BufPos++] = static_cast<uint8_t>(c);
        ++Lh5CharFreq[c];
        if (c >= 256) {
            Lh5Buf[Lh5FlagPos] |= static_cast<uint8_t>(Lh5FlagMask);
            Lh5Buf[Lh5BufPos++] = static_cast<uint8_t>(p >> 8);
            Lh5Buf[Lh5BufPos++] = static_cast<uint8_t>(p);
            ++Lh5PosFreq[PositionClass(p)];
        }
    }

    // Sends the items collected so far as the last block and pads the last byte.
    void Finish() {
        Lh5SendBlock();
        output_.Flush();
    }

    // Number of significant bits of a position value: its position class.
    static int PositionClass(uint32_t p) { return std::bit_width(p); }

private:
    static constexpr int kBufferSize = 16385;
    static constexpr int kBlockLimit = 16360;  // a group that starts at or past this sends the block first

    void StartGroup();
    void Lh5SendBlock();
    void CountLengthSymbols(int n);
    void WriteCharLengths(int n);
    void WritePtLengths(int count, int countBits, int special);
    void WriteItems(uint32_t size);
    void PutLengthSymbol(int s) { output_.Lh5PutCode(Lh5PtLen[s], Lh5PtCode[s]); }

    Lh5BitWriter output_;
    Lh5TreeNodes nodes_ = {};
    uint8_t Lh5Buf[kBufferSize] = {};
    uint32_t Lh5BufPos = 0;
    uint32_t Lh5FlagPos = 0;
    uint32_t Lh5FlagMask = 0;
    uint16_t Lh5CharFreq[2 * Lh5CharCount - 1] = {};
    uint16_t Lh5PosFreq[2 * Lh5PosCount] = {};
    uint16_t Lh5LenFreq[2 * Lh5LenCount] = {};
    uint8_t Lh5CharLen[Lh5CharCount + 1] = {};
    uint16_t Lh5CharCode[Lh5CharCount] = {};
    uint8_t Lh5PtLen[Lh5PtArraySize] = {};
    uint16_t Lh5PtCode[Lh5PtArraySize] = {};
};

}  // namespace sp
