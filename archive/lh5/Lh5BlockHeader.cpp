// Reading an LH5 block header: the block size, then the code-length code, the main code and the
// position code, each as a list of code lengths or as a single symbol that takes no bits.
#include <algorithm>

#include "archive/lh5/Lh5Decoder.h"

namespace sp {

void Lh5Decoder::Start() {
    input_.Start();
    blockSize_ = 0;
    std::fill(std::begin(Lh5Window), std::end(Lh5Window), uint8_t{' '});
}

void Lh5Decoder::ReadBlockHeader() {
    blockSize_ = input_.GetBits(16);
    if (blockSize_ == 0) blockSize_ = 0x10000;
    Lh5ReadPtLen(Lh5LenCount, Lh5LenCountBits, Lh5LenZeroRunSpecial);
    Lh5ReadCharLen();
    Lh5ReadPtLen(Lh5PosCount, Lh5PosCountBits, Lh5NoSpecial);
}

// A code-length code or the position code: lengths 0 to 6 in three bits, longer ones as 111 followed
// by a 1 bit per further step and a closing 0. Lengths past `count` are read and dropped.
void Lh5Decoder::Lh5ReadPtLen(int count, int countBits, int special) {
    const int n = static_cast<int>(input_.GetBits(countBits));
    if (n == 0) {
        const uint32_t symbol = input_.GetBits(countBits);
        if (symbol >= static_cast<uint32_t>(count)) throw ELZHBadDecodeTable();
        std::fill(Lh5PtLen, Lh5PtLen + count, uint8_t{0});
        std::fill(std::begin(Lh5PtTable), std::end(Lh5PtTable), static_cast<uint16_t>(symbol));
        return;
    }
    int i = 0;
    while (i < n) {
        const uint32_t bits = input_.Peek16();
        int len = static_cast<int>(bits >> 13);
        if (len == 7) {
            for (uint32_t mask = 1u << 12; bits & mask; mask >>= 1) ++len;
        }
        if (len > Lh5MaxCodeLength) throw ELZHBadDecodeTable();
        input_.Discard(len < 7 ? 3 : len - 3);
        if (i < count) Lh5PtLen[i] = static_cast<uint8_t>(len);
        ++i;
        if (i == special) {
            for (uint32_t zeros = input_.GetBits(2); zeros > 0; --zeros, ++i) {
                if (i < count) Lh5PtLen[i] = 0;
            }
        }
    }
    if (i < count) std::fill(Lh5PtLen + i, Lh5PtLen + count, uint8_t{0});
    Lh5MakeTable(nodes_, count, Lh5PtLen, Lh5PtTableBits, Lh5PtTable);
}

// One symbol of the code-length code.
int Lh5Decoder::DecodeLengthSymbol() {
    const uint32_t bits = input_.Peek16();
    uint32_t c = Lh5PtTable[bits >> (16 - Lh5PtTableBits)];
    if (c >= Lh5LenCount) c = WalkTree(c, bits, 1u << (Lh5PtTableBits - 1), Lh5LenCount);
    input_.Discard(Lh5PtLen[c]);
    return static_cast<int>(c);
}

// The main code's lengths, coded with the code-length code: symbol 0 is one zero length, 1 a run of 3 to
// 18 zeros, 2 a run of 20 to 531 zeros, 3 to 18 the lengths 1 to 16.
void Lh5Decoder::Lh5ReadCharLen() {
    const int n = static_cast<int>(input_.GetBits(Lh5CharCountBits));
    if (n == 0) {
        const uint32_t symbol = input_.GetBits(Lh5CharCountBits);
        if (symbol >= static_cast<uint32_t>(Lh5CharCount)) throw ELZHBadDecodeTable();
        std::fill(Lh5CharLen, Lh5CharLen + Lh5CharCount, uint8_t{0});
        std::fill(std::begin(Lh5CharTable), std::end(Lh5CharTable), static_cast<uint16_t>(symbol));
        return;
    }
    if (n > Lh5CharCount) throw ELZHBadDecodeTable();
    int i = 0;
    while (i < n) {
        const int c = DecodeLengthSymbol();
        if (c > 2) {
            Lh5CharLen[i++] = static_cast<uint8_t>(c - 2);
            continue;
        }
        const int zeros = c == 0 ? 1 : c == 1 ? static_cast<int>(input_.GetBits(4)) + 3
                                              : static_cast<int>(input_.GetBits(Lh5CharCountBits)) + 20;
        if (i + zeros > Lh5CharCount) throw ELZHBadDecodeTable();
        std::fill(Lh5CharLen + i, Lh5CharLen + i + zeros, uint8_t{0});
        i += zeros;
    }
    std::fill(Lh5CharLen + i, Lh5CharLen + Lh5CharCount, uint8_t{0});
    Lh5MakeTable(nodes_, Lh5CharCount, Lh5CharLen, Lh5CharTableBits, Lh5CharTable);
}

}  // namespace sp
