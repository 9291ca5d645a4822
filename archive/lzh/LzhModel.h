#pragma once
// The adaptive Huffman model shared by the LZH decoder and encoder.
//
// Nodes 0..626 are kept in non-decreasing order of frequency (the sibling property); the root is node
// 626. `child[n]` is either 627 + symbol for a leaf or the index of the node's first child, whose sibling
// is the next node. `parent` holds the parent of every node and, at 627 + symbol, the leaf of the symbol.
//
// Because the frequencies are sorted, nodes of equal frequency form contiguous blocks. The update moves a
// node to the top of its block before counting it; the blocks are tracked so that the top is found at
// once instead of by a scan (`block` names the block of each node, `blockLast` its highest node).
#include <cstdint>

#include "archive/lzh/LzhConstants.h"

namespace sp {

struct LzhModel {
    uint16_t freq[kLzhNodeCount + 1];  // the last entry is a sentinel that stops upward scans: 0xFFFF
    int16_t child[kLzhNodeCount];
    int16_t parent[kLzhNodeCount + kLzhSymbolCount];
    uint16_t block[kLzhNodeCount];
    uint16_t blockLast[kLzhNodeCount];
    uint16_t freeBlocks[kLzhNodeCount];
    uint16_t freeBlockCount;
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

// Node `n`, with frequency `f`, leaves its block for the block of f + 1 right above it.
inline void MoveToNextBlock(LzhModel& m, int n, uint16_t f) {
    const uint16_t b = m.block[n];
    if (n > 0 && m.freq[n - 1] == f)
        m.blockLast[b] = static_cast<uint16_t>(n - 1);
    else
        m.freeBlocks[m.freeBlockCount++] = b;
    if (m.freq[n + 1] == f + 1) {
        m.block[n] = m.block[n + 1];
    } else {
        const uint16_t nb = m.freeBlocks[--m.freeBlockCount];
        m.blockLast[nb] = static_cast<uint16_t>(n);
        m.block[n] = nb;
    }
}

}  // namespace lzh_detail

// Counts one occurrence of `symbol` (0..313) on the path from its leaf to the root, rescaling first when
// the root has reached kLzhMaxFreq. A node whose count would rise above a later node of equal count first
// trades places with the last node of that count.
inline void LzhUpdateModel(LzhModel& m, int symbol) {
    if (m.freq[kLzhRoot] == kLzhMaxFreq) [[unlikely]]
        LzhRescale(m);
    int c = m.parent[kLzhNodeCount + symbol];
    do {
        const uint16_t f = m.freq[c];
        const int l = m.blockLast[m.block[c]];
        if (l != c) {
            const int childC = m.child[c];
            const int childL = m.child[l];
            m.child[c] = static_cast<int16_t>(childL);
            m.child[l] = static_cast<int16_t>(childC);
            lzh_detail::LinkChild(m, childL, c);
            lzh_detail::LinkChild(m, childC, l);
        }
        lzh_detail::MoveToNextBlock(m, l, f);
        m.freq[l] = static_cast<uint16_t>(f + 1);
        c = m.parent[l];
    } while (c != 0);
}

}  // namespace sp
