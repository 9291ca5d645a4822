/*
 * Turns collected items into Huffman-coded blocks: the counts gathered with the items become code
 * lengths, the lengths go out as a header, and the buffer is then replayed with the codes. The
 * main code's lengths are themselves coded, so one pass tallies their symbols and a second writes
 * them. Lh5PtLen and Lh5PtCode hold first the code-length code and then the position code, which
 * fixes the order of the steps.
 */
#include "archive/lh5/Lh5BlockWriter.h"

#include <algorithm>

#include "archive/lh5/Lh5HuffmanTree.h"

namespace sp {
namespace {

// Entries up to the last nonzero one.
int TrimmedLength(const uint8_t* len, int n) {
    while (n > 0 && len[n - 1] == 0) --n;
    return n;
}

// The length of the run of zero lengths starting at i, up to n.
int ZeroRun(const uint8_t* len, int i, int n) {
    int end = i;
    while (end < n && len[end] == 0) ++end;
    return end - i;
}

}  // namespace

void Lh5BlockWriter::StartGroup() {
    Lh5FlagMask = 0x80;
    // A group takes at most 1 + 8 * 3 = 25 bytes, so one starting at 16359 still ends within the
    // buffer.
    if (Lh5BufPos >= kBlockLimit) {
        Lh5SendBlock();
        Lh5BufPos = 0;
    }
    Lh5FlagPos = Lh5BufPos;
    // Lh5Output only sets bits in the flag byte, so a value left from the last block must go.
    Lh5Buf[Lh5BufPos++] = 0;
}

// Counts the code-length symbols that code the main code's lengths: a length L is symbol L + 2; runs of
// zeros are symbol 0 (1 or 2 zeros each), 1 (3 to 18), 0 and 1 (19), or 2 (20 and more).
void Lh5BlockWriter::CountLengthSymbols(int n) {
    std::fill(Lh5LenFreq, Lh5LenFreq + Lh5LenCount, uint16_t{0});
    for (int i = 0; i < n;) {
        if (Lh5CharLen[i] != 0) {
            ++Lh5LenFreq[Lh5CharLen[i++] + 2];
            continue;
        }
        const int z = ZeroRun(Lh5CharLen, i, n);
        i += z;
        if (z <= 2) {
            Lh5LenFreq[0] = static_cast<uint16_t>(Lh5LenFreq[0] + z);
        } else if (z <= 18) {
            ++Lh5LenFreq[1];
        } else if (z == 19) {
            ++Lh5LenFreq[0];
            ++Lh5LenFreq[1];
        } else {
            ++Lh5LenFreq[2];
        }
    }
}

// Must split runs exactly as CountLengthSymbols does, or a symbol could be written that has no
// code.
void Lh5BlockWriter::WriteCharLengths(int n) {
    output_.Lh5PutBits(Lh5CharCountBits, static_cast<uint32_t>(n));
    for (int i = 0; i < n;) {
        if (Lh5CharLen[i] != 0) {
            PutLengthSymbol(Lh5CharLen[i++] + 2);
            continue;
        }
        const int z = ZeroRun(Lh5CharLen, i, n);
        i += z;
        if (z <= 2) {
            for (int k = 0; k < z; ++k) PutLengthSymbol(0);
        } else if (z <= 18) {
            PutLengthSymbol(1);
            output_.Lh5PutBits(4, static_cast<uint32_t>(z - 3));
        } else if (z == 19) {
            PutLengthSymbol(0);
            PutLengthSymbol(1);
            output_.Lh5PutBits(4, 15);
        } else {
            PutLengthSymbol(2);
            // n is trimmed, so a run is at most 509 zeros and z - 20 fits in nine bits.
            output_.Lh5PutBits(Lh5CharCountBits, static_cast<uint32_t>(z - 20));
        }
    }
}

// Lengths 0 to 6 in three bits, longer ones as L - 4 one bits and a zero; after entry special - 1 the
// number of zero lengths that follow (up to entry 5) in two bits.
void Lh5BlockWriter::WritePtLengths(int count, int countBits, int special) {
    const int n = TrimmedLength(Lh5PtLen, count);
    output_.Lh5PutBits(countBits, static_cast<uint32_t>(n));
    for (int i = 0; i < n;) {
        const int len = Lh5PtLen[i++];
        if (len <= 6) {
            output_.Lh5PutBits(3, static_cast<uint32_t>(len));
        } else {
            // Length 7 gives four bits, 16 - 2 = 14, or 1110.
            output_.Lh5PutBits(len - 3, (1u << (len - 3)) - 2);
        }
        // i is already past the entry just written. If n is 3, entries 3 to 5 are zero, so 3 is
        // written and i ends at 6, beyond n.
        if (i == special) {
            int zeros = 0;
            while (i < 6 && Lh5PtLen[i] == 0) {
                ++i;
                ++zeros;
            }
            output_.Lh5PutBits(2, static_cast<uint32_t>(zeros));
        }
    }
}

void Lh5BlockWriter::WriteItems(uint32_t size) {
    uint32_t pos = 0;
    uint32_t flags = 0;
    for (uint32_t i = 0; i < size; ++i) {
        if ((i & 7) == 0) {
            flags = Lh5Buf[pos++];
        } else {
            flags <<= 1;
        }
        if ((flags & 0x80) == 0) {
            const uint8_t b = Lh5Buf[pos++];
            output_.Lh5PutCode(Lh5CharLen[b], Lh5CharCode[b]);
            continue;
        }
        // A match: its main-code symbol, its position class and the position's low bits, as one run.
        const int symbol = Lh5Buf[pos] + 256;
        const uint32_t p = (static_cast<uint32_t>(Lh5Buf[pos + 1]) << 8) | Lh5Buf[pos + 2];
        pos += 3;
        const int c = PositionClass(p);
        // The class implies the top bit: p = 5 is class 3 and sends only its low two bits, 01.
        const int extra = c > 1 ? c - 1 : 0;
        const int charLen = Lh5CharLen[symbol];
        const int posLen = Lh5PtLen[c];
        // Codes are left-aligned in 16 bits. The whole run is at most 16 + 16 + 12 = 44 bits.
        uint64_t bits = Lh5CharCode[symbol] >> (16 - charLen);
        bits = (bits << posLen) | (Lh5PtCode[c] >> (16 - posLen));
        bits = (bits << extra) | (p & ((1u << extra) - 1));
        output_.Append(charLen + posLen + extra, bits);
    }
}

void Lh5BlockWriter::Lh5SendBlock() {
    const int root = Lh5MakeTree(nodes_, Lh5CharCount, Lh5CharFreq, Lh5CharLen, Lh5CharCode);
    // The root's count is the sum of all items, or the only symbol's own count.
    const uint32_t size = Lh5CharFreq[root];
    output_.Lh5PutBits(16, size);
    if (root >= Lh5CharCount) {
        const int n = TrimmedLength(Lh5CharLen, Lh5CharCount);
        CountLengthSymbols(n);
        const int lenRoot = Lh5MakeTree(nodes_, Lh5LenCount, Lh5LenFreq, Lh5PtLen, Lh5PtCode);
        if (lenRoot >= Lh5LenCount) {
            WritePtLengths(Lh5LenCount, Lh5LenCountBits, Lh5LenZeroRunSpecial);
        } else {
            // If only bytes 0 and 1 occur, both lengths are 1, so symbol 3 is the only one and is
            // named here.
            output_.Lh5PutBits(Lh5LenCountBits, 0);
            output_.Lh5PutBits(Lh5LenCountBits, static_cast<uint32_t>(lenRoot));
        }
        WriteCharLengths(n);
    } else {
        // A block of nothing but literal 65 sends 0, 0, 0, 65.
        output_.Lh5PutBits(Lh5LenCountBits, 0);
        output_.Lh5PutBits(Lh5LenCountBits, 0);
        output_.Lh5PutBits(Lh5CharCountBits, 0);
        output_.Lh5PutBits(Lh5CharCountBits, static_cast<uint32_t>(root));
    }
    // Overwrites the code-length code, so the main code's lengths must be out by now.
    const int posRoot = Lh5MakeTree(nodes_, Lh5PosCount, Lh5PosFreq, Lh5PtLen, Lh5PtCode);
    if (posRoot >= Lh5PosCount) {
        WritePtLengths(Lh5PosCount, Lh5PosCountBits, Lh5NoSpecial);
    } else {
        output_.Lh5PutBits(Lh5PosCountBits, 0);
        output_.Lh5PutBits(Lh5PosCountBits, static_cast<uint32_t>(posRoot));
    }
    WriteItems(size);
    // Inner-node counts need no clearing, as Lh5MakeTree sets them before reading them.
    std::fill(Lh5CharFreq, Lh5CharFreq + Lh5CharCount, uint16_t{0});
    std::fill(Lh5PosFreq, Lh5PosFreq + Lh5PosCount, uint16_t{0});
}

}  // namespace sp
