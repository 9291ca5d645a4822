#pragma once
// Huffman codes of the LH5 encoder, built from one block's symbol counts and limited to 16 bits.
#include <cstdint>

#include "archive/lh5/Lh5DecodeTable.h"

namespace sp {

// Builds the code of the `n` symbols counted in `freq` (which needs room for n - 1 inner nodes after
// them): `len` gets each symbol's code length (0 = absent) and `code` its canonical code, left-aligned in
// 16 bits. Returns the root: an inner node (n or more) when two or more symbols occur, otherwise the only
// symbol (0 when none occurs), which then has length 0 and spends no bits.
int Lh5MakeTree(Lh5TreeNodes& nodes, int n, uint16_t* freq, uint8_t* len, uint16_t* code);

}  // namespace sp
