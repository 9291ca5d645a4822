/*
 * Builds the adaptive code's start tree and rebuilds it from halved leaf counts. Both routines
 * join neighbours in count order from the bottom up. The rebuild sorts freq and child in place and
 * derives parent from child only at the end.
 */
#include "archive/lzh/LzhModel.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace sp {
namespace {

constexpr uint16_t kSentinel = 0xFFFF;
constexpr int kFirstInner = kLzhSymbolCount;  // 314

void LinkAllChildren(LzhModel& m) {
    for (int n = 0; n < kLzhNodeCount; ++n) lzh_detail::LinkChild(m, m.child[n], n);
}

}  // namespace

void LzhStartModel(LzhModel& m) {
    for (int s = 0; s < kLzhSymbolCount; ++s) {
        m.freq[s] = 1;
        m.child[s] = static_cast<int16_t>(kLzhNodeCount + s);
        m.parent[kLzhNodeCount + s] = static_cast<int16_t>(s);
    }
    // i stays below j, so both counts are ready: node 314 joins 0 and 1 for 2, node 471 joins 314
    // and 315 for 4.
    for (int i = 0, j = kFirstInner; j < kLzhNodeCount; i += 2, ++j) {
        m.freq[j] = static_cast<uint16_t>(m.freq[i] + m.freq[i + 1]);
        m.child[j] = static_cast<int16_t>(i);
        m.parent[i] = m.parent[i + 1] = static_cast<int16_t>(j);
    }
    std::fill(std::begin(m.freq) + kLzhNodeCount, std::end(m.freq), kSentinel);
    // This 0 ends the upward walk in LzhUpdateModel; node 0 is never a parent.
    m.parent[kLzhRoot] = 0;
}

void LzhRescale(LzhModel& m) {
    // Gather the leaves at the bottom, halving their counts.
    int j = 0;
    for (int i = 0; i < kLzhNodeCount; ++i) {
        if (m.child[i] >= kLzhNodeCount) {
            m.freq[j] = static_cast<uint16_t>((m.freq[i] + 1) / 2);
            m.child[j] = m.child[i];
            ++j;
        }
    }
    // Pair them up again; each new inner node goes behind every node of equal count.
    for (int i = 0, n = kFirstInner; n < kLzhNodeCount; i += 2, ++n) {
        const uint16_t f = static_cast<uint16_t>(m.freq[i] + m.freq[i + 1]);
        // The scan stops at i + 1 at the latest, since f is at least that node's count; pairs
        // already joined therefore never move, and the child indexes pointing at them stay valid.
        int k = n - 1;
        while (m.freq[k] > f) --k;
        ++k;
        const size_t moved = static_cast<size_t>(n - k);
        std::memmove(&m.freq[k + 1], &m.freq[k], moved * sizeof m.freq[0]);
        std::memmove(&m.child[k + 1], &m.child[k], moved * sizeof m.child[0]);
        m.freq[k] = f;
        m.child[k] = static_cast<int16_t>(i);
    }
    LinkAllChildren(m);
}

}  // namespace sp
