#pragma once
// The adaptive Huffman model shared by the LZH decoder and encoder.
//
// Nodes 0..626 are kept in non-decreasing order of frequency (the sibling property); the root is node
// 626. `child[n]` is either 627 + symbol for a leaf or the index of the node's first child, whose sibling
// is the next node. `parent` holds the parent of every node and, at 627 + symbol, the leaf of the symbol.
// All counts are 16-bit; the root is rescaled when it reaches 0x8000, so no count overflows.
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "archive/lzh/LzhConstants.h"

namespace sp {

struct LzhModel {
    // The entry after the last node is a sentinel that stops upward scans: 0xFFFF. The scan reads up to
    // seven more.
    uint16_t freq[kLzhNodeCount + 8];
    int16_t child[kLzhNodeCount];
    int16_t parent[kLzhNodeCount + kLzhSymbolCount];
};

// Puts the tree into its start state: every symbol counted once, leaves 0..313 paired bottom-up.
void LzhStartModel(LzhModel& model);

// Halves every leaf's count (rounding up) and rebuilds the inner nodes and parent links.
void LzhRescale(LzhModel& model);

namespace lzh_detail {

// The first node from `from` on whose count is `k` or more; the sentinel ends the search.
inline int FirstNotBelow(const LzhModel& m, int from, uint16_t k) {
#if defined(__SSE2__)
    const __m128i limit = _mm_set1_epi16(static_cast<short>(k - 1));
    for (;; from += 8) {
        const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.freq + from));
        const __m128i below = _mm_cmpeq_epi16(_mm_subs_epu16(counts, limit), _mm_setzero_si128());
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(below));
        if (mask != 0xFFFF) return from + (std::countr_one(mask) >> 1);
    }
#else
    while (m.freq[from] < k) ++from;
    return from;
#endif
}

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
            const int l = lzh_detail::FirstNotBelow(m, c + 2, k) - 1;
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
