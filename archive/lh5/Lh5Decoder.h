#pragma once
// The LH5 decoder's state for one expansion: the ring window, the bit input and the codes of the
// current block, with the block header reader and the symbol decoders.
#include <cstdint>

#include "archive/ArchiveErrors.h"
#include "archive/lh5/Lh5BitReader.h"
#include "archive/lh5/Lh5DecodeTable.h"

namespace sp {

class Lh5Decoder {
public:
    explicit Lh5Decoder(TCompThreadSafety& state) : input_(state) {}

    // Loads the first bits and fills the window with spaces.
    void Start();

    // The next main-code symbol: a literal byte (0 to 255) or a match length + 253 (256 to 509). Reads a
    // block header first when the current block is used up.
    int Lh5DecodeChar() {
        if (blockSize_ == 0) ReadBlockHeader();
        --blockSize_;
        const uint32_t bits = input_.Peek16();
        uint32_t j = Lh5CharTable[bits >> (16 - Lh5CharTableBits)];
        if (j >= Lh5CharCount) j = WalkTree(j, bits, 1u << (15 - Lh5CharTableBits), Lh5CharCount);
        input_.Discard(Lh5CharLen[j]);
        return static_cast<int>(j);
    }

    // The position of a match: the copy starts position + 1 bytes behind the write position.
    uint32_t Lh5DecodePos() {
        const uint32_t bits = input_.Peek16();
        uint32_t j = Lh5PtTable[bits >> (16 - Lh5PtTableBits)];
        if (j >= Lh5PosCount) j = WalkTree(j, bits, 1u << (15 - Lh5PtTableBits), Lh5PosCount);
        input_.Discard(Lh5PtLen[j]);
        if (j == 0) return 0;
        return (1u << (j - 1)) + input_.GetBits(static_cast<int>(j) - 1);
    }

    uint8_t Lh5Window[Lh5WindowSize] = {};

private:
    // Follows the nodes below a table slot with the bits after the table's, from `mask` down. A complete
    // code always ends in a symbol within the 16 bits in view.
    uint32_t WalkTree(uint32_t node, uint32_t bits, uint32_t mask, uint32_t symbolCount) const {
        while (node >= symbolCount) {
            if (mask == 0 || node >= Lh5TreeNodeCount) throw ELZHBadDecodeTable();
            node = (bits & mask) ? nodes_.Lh5Right[node] : nodes_.Lh5Left[node];
            mask >>= 1;
        }
        return node;
    }

    void ReadBlockHeader();
    void Lh5ReadPtLen(int count, int countBits, int special);
    void Lh5ReadCharLen();
    int DecodeLengthSymbol();

    Lh5BitReader input_;
    uint32_t blockSize_ = 0;  // symbols left in the current block
    Lh5TreeNodes nodes_ = {};
    uint8_t Lh5CharLen[Lh5CharCount + 1] = {};
    uint8_t Lh5PtLen[Lh5PtArraySize] = {};
    uint16_t Lh5CharTable[(1 << Lh5CharTableBits) + 1] = {};
    uint16_t Lh5PtTable[(1 << Lh5PtTableBits) + 1] = {};
};

}  // namespace sp
