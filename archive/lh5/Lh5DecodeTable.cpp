#include "archive/lh5/Lh5DecodeTable.h"

#include <algorithm>

#include "archive/ArchiveErrors.h"

namespace sp {
namespace {

constexpr uint32_t kCompleteCode = 1u << Lh5MaxCodeLength;

// Hangs a code longer than the table's bits below its slot, making the nodes on its way. `code` holds
// the bits after the table's, left-aligned in 16 bits.
void HangLongCode(Lh5TreeNodes& nodes, uint16_t* slot, uint32_t code, int extraBits, uint16_t symbol,
                  int& avail) {
    for (int i = 0; i < extraBits; ++i) {
        if (*slot == 0) {
            if (avail >= Lh5TreeNodeCount) throw ELZHBadDecodeTable();
            nodes.Lh5Left[avail] = nodes.Lh5Right[avail] = 0;
            *slot = static_cast<uint16_t>(avail++);
        }
        slot = (code & 0x8000) ? &nodes.Lh5Right[*slot] : &nodes.Lh5Left[*slot];
        code = (code << 1) & 0xFFFF;
    }
    *slot = symbol;
}

}  // namespace

void Lh5MakeTable(Lh5TreeNodes& nodes, int symbolCount, const uint8_t* lengths, int tableBits, uint16_t* table) {
    uint32_t count[Lh5MaxCodeLength + 1] = {};
    for (int ch = 0; ch < symbolCount; ++ch) {
        if (lengths[ch] > Lh5MaxCodeLength) throw ELZHBadDecodeTable();
        ++count[lengths[ch]];
    }
    // Canonical code starts per length, left-aligned in 16 bits. Only a sum of exactly 2^16 is a complete
    // code: a smaller one leaves table entries unset, a larger one would run past the table.
    uint32_t start[Lh5MaxCodeLength + 2];
    uint32_t weight[Lh5MaxCodeLength + 1];
    start[1] = 0;
    for (int len = 1; len <= Lh5MaxCodeLength; ++len) {
        weight[len] = 1u << (Lh5MaxCodeLength - len);
        start[len + 1] = start[len] + count[len] * weight[len];
    }
    if (start[Lh5MaxCodeLength + 1] != kCompleteCode) throw ELZHBadDecodeTable();

    const int jutBits = Lh5MaxCodeLength - tableBits;
    for (int len = 1; len <= tableBits; ++len) {
        start[len] >>= jutBits;
        weight[len] >>= jutBits;
    }
    const uint32_t tableSize = 1u << tableBits;
    const uint32_t longArea = start[tableBits + 1] >> jutBits;
    std::fill(table + longArea, table + tableSize, uint16_t{0});

    int avail = symbolCount;
    for (int ch = 0; ch < symbolCount; ++ch) {
        const int len = lengths[ch];
        if (len == 0) continue;
        const uint32_t k = start[len];
        const uint32_t next = k + weight[len];
        if (len <= tableBits) {
            std::fill(table + k, table + next, static_cast<uint16_t>(ch));
        } else {
            HangLongCode(nodes, &table[k >> jutBits], (k << tableBits) & 0xFFFF, len - tableBits,
                         static_cast<uint16_t>(ch), avail);
        }
        start[len] = next;
    }
}

}  // namespace sp
