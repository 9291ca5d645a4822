#pragma once
// The adaptive Huffman model shared by the LZH decoder and encoder.
//
// Nodes 0..626 are kept in non-decreasing order of frequency (the sibling property); the root is node
// 626. `child[n]` is either 627 + symbol for a leaf or the index of the node's first child, whose sibling
// is the next node. `parent` holds the parent of every node and, at 627 + symbol, the leaf of the symbol.
// All counts are 16-bit; the root is rescaled when it reaches 0x8000, so no count overflows.
#include <cstdint>

#include "archive/lzh/LzhConstants.h"

namespace sp {

struct LzhModel {
    uint16_t freq[kLzhNodeCount + 1];  // the last entry is a sentinel that stops upward scans: 0xFFFF
    int16_t child[kLzhNodeCount];
    int16_t parent[kLzhNodeCount + kLzhSymbolCount];
};

// Puts the tree into its start state: every symbol counted once, leaves 0..313 paired bottom-up.
void LzhStartModel(LzhModel& model);

// Halves every leaf's count (rounding up) and rebuilds the inner nodes and parent links.
void LzhRescale(LzhModel& model);

namespace lzh_detail {

// Points the subtree (leaf or pair of children) `x` at `node`.
inline void LinkChild(LzhModel& m, int x, int node) {
    m.parent[x] = static_cast<int16_t>(node);
    m.parent[x + (x < kLzhNodeCount ? 1 : 0)] = static_cast<int16_t>(node);
}

}  // namespace lzh_detail

// Counts one occurrence of `symbol` (0..313) on the path from its leaf to the root, rescaling first when
// the root has reached kLzhMaxFreq. A node whose count rises above the next node's trades places with the
// last node of its old count, which keeps the nodes sorted.
inline void LzhUpdateModel(LzhModel& m, int symbol) {
    if (m.freq[kLzhRoot] == kLzhMaxFreq) [[unlikely]]
        LzhRescale(m);
    int c = m.parent[kLzhNodeCount + symbol];
    do {
        const uint16_t k = static_cast<uint16_t>(m.freq[c] + 1);
        m.freq[c] = k;
        if (k > m.freq[c + 1]) {
            int l = c + 1;
            while (m.freq[l + 1] < k) ++l;
            m.freq[c] = m.freq[l];
            m.freq[l] = k;
            const int childC = m.child[c];
            const int childL = m.child[l];
            m.child[c] = static_cast<int16_t>(childL);
            m.child[l] = static_cast<int16_t>(childC);
            lzh_detail::LinkChild(m, childL, c);
            lzh_detail::LinkChild(m, childC, l);
            c = l;
        }
        c = m.parent[c];
    } while (c != 0);
}

}  // namespace sp
