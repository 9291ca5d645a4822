#pragma once
// Lookup tables for the canonical Huffman codes of an LH5 block: codes up to `tableBits` long are found
// with one lookup; longer codes hang below their table slot as small trees of nodes.
#include <cstdint>

#include "archive/lh5/Lh5Constants.h"

namespace sp {

// Inner nodes of the decoding trees: a node's child for a 0 bit and for a 1 bit. An entry below the
// symbol count of its code is a symbol, one at or above it a node.
struct Lh5TreeNodes {
    uint16_t Lh5Left[Lh5TreeNodeCount];
    uint16_t Lh5Right[Lh5TreeNodeCount];
};

// Builds `table` (2^tableBits entries) and the tree nodes for longer codes from the code lengths of
// `symbolCount` symbols. Raises ELZHBadDecodeTable unless the lengths form one complete prefix code.
void Lh5MakeTable(Lh5TreeNodes& nodes, int symbolCount, const uint8_t* lengths, int tableBits, uint16_t* table);

}  // namespace sp
