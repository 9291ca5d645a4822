#include "archive/lzh/LzhMatchFinder.h"

#include <bit>
#include <cstring>

namespace sp {
namespace {

// First offset from `i` on (below 60) at which the strings at a and b differ; 60 when none does.
inline int Mismatch(const uint8_t* a, const uint8_t* b, int i) {
    if constexpr (std::endian::native == std::endian::little) {
        while (i < kLzhMaxMatch) {
            uint64_t x;
            uint64_t y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (const uint64_t diff = x ^ y) {
                i += std::countr_zero(diff) >> 3;
                return i < kLzhMaxMatch ? i : kLzhMaxMatch;
            }
            i += 8;
        }
        return kLzhMaxMatch;
    } else {
        while (i < kLzhMaxMatch && a[i] == b[i]) ++i;
        return i;
    }
}

inline int RootOf(const uint8_t* s) {
    const unsigned x = s[1] ^ s[2];
    const unsigned h = (x ^ (x >> 4)) & 0x0F;
    return kLzhFirstRoot + s[0] + 256 * static_cast<int>(h);
}

}  // namespace

void LzhMatchFinder::InitTree() {
    for (int i = kLzhFirstRoot; i < kLzhFirstRoot + kLzhRootCount; ++i) right[i] = kLzhNil;
    for (int i = 0; i < kLzhWindowSize; ++i) parent[i] = kLzhNil;
}

void LzhMatchFinder::Insert(int r) {
    left[r] = right[r] = kLzhNil;
    const uint8_t* const key = window + r;
    int p = RootOf(key);
    int cmp = 1;
    int i = 1;  // leading bytes that r shares with the node being left
    matchLen = 0;
    for (;;) {
        int16_t& link = cmp >= 0 ? right[p] : left[p];
        if (link == kLzhNil) {
            link = static_cast<int16_t>(r);
            parent[r] = static_cast<int16_t>(p);
            sameLen[r] = static_cast<uint8_t>(i);
            return;
        }
        p = link;
        const int k = sameLen[p];
        if (i > k) {
            i = k;
            cmp = key[i] - window[p + i];
        } else if (i == k) {
            i = Mismatch(key, window + p, i);
            cmp = i < kLzhMaxMatch ? key[i] - window[p + i] : 0;
        }
        if (i <= kLzhThreshold) continue;
        const int d = ((r - p) & kLzhWindowMask) - 1;
        if (i > matchLen) {
            matchPos = static_cast<uint16_t>(d);
            matchLen = static_cast<uint16_t>(i);
            if (i >= kLzhMaxMatch) {
                Replace(p, r);
                return;
            }
        } else if (i == matchLen && d < matchPos) {
            matchPos = static_cast<uint16_t>(d);
        }
    }
}

// r takes the place of p, whose string is equal to r's over all 60 bytes.
void LzhMatchFinder::Replace(int p, int r) {
    sameLen[r] = sameLen[p];
    const int q = parent[p];
    parent[r] = static_cast<int16_t>(q);
    left[r] = left[p];
    right[r] = right[p];
    parent[left[p]] = static_cast<int16_t>(r);
    parent[right[p]] = static_cast<int16_t>(r);
    SetParentLink(q, p, r);
    parent[p] = kLzhNil;
}

// In node or root q, the link that held oldChild now holds newChild.
void LzhMatchFinder::SetParentLink(int q, int oldChild, int newChild) {
    if (right[q] == oldChild)
        right[q] = static_cast<int16_t>(newChild);
    else
        left[q] = static_cast<int16_t>(newChild);
}

void LzhMatchFinder::SetPrefixLen(int start, int a, int b) {
    sameLen[b] = static_cast<uint8_t>(a >= kLzhWindowSize ? 1 : Mismatch(window + a, window + b, start));
}

void LzhMatchFinder::RelinkPrefix(int newParent, int old, int moved) {
    if (sameLen[old] == sameLen[moved])
        SetPrefixLen(sameLen[old], newParent, moved);
    else if (sameLen[old] < sameLen[moved])
        sameLen[moved] = sameLen[old];
}

void LzhMatchFinder::Delete(int p) {
    const int pp = parent[p];
    if (pp == kLzhNil) return;
    int q;
    if (right[p] == kLzhNil) {
        q = left[p];
        if (q != kLzhNil) RelinkPrefix(pp, p, q);
    } else if (left[p] == kLzhNil) {
        q = right[p];
        RelinkPrefix(pp, p, q);
    } else {
        q = left[p];
        if (right[q] != kLzhNil) {
            do q = right[q]; while (right[q] != kLzhNil);
            const int qp = parent[q];
            const int ql = left[q];
            if (ql != kLzhNil) RelinkPrefix(qp, q, ql);
            SetPrefixLen(1, q, left[p]);
            right[qp] = static_cast<int16_t>(ql);
            parent[ql] = static_cast<int16_t>(qp);
            left[q] = left[p];
            parent[left[p]] = static_cast<int16_t>(q);
        }
        SetPrefixLen(1, pp, q);
        SetPrefixLen(1, q, right[p]);
        right[q] = right[p];
        parent[right[p]] = static_cast<int16_t>(q);
    }
    parent[q] = static_cast<int16_t>(pp);
    SetParentLink(pp, p, q);
    parent[p] = kLzhNil;
}

}  // namespace sp
