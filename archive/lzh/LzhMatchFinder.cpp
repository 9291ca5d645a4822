#include "archive/lzh/LzhMatchFinder.h"

#include <bit>
#include <cstring>

namespace sp {
namespace {

// Eight bytes from p as a big-endian number: integer order is the bytes' lexicographic order.
inline uint64_t LoadBigEndian(const uint8_t* p) {
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
    return x;
}

// Number of leading bytes two different big-endian words share.
inline int SharedBytes(uint64_t x, uint64_t y) { return std::countl_zero(x ^ y) >> 3; }

// Compares the strings at a and b, known to be equal before offset 9: returns their common prefix (at
// most 60) and sets `greater` when a sorts after b (equal strings count as greater).
int CompareFrom9(const uint8_t* a, const uint8_t* b, int& greater) {
    constexpr int kLastWord = kLzhMaxMatch - 8;  // 52: the word that ends at the string's last byte
    for (int offset = 9; offset < kLastWord; offset += 8) {
        const uint64_t x = LoadBigEndian(a + offset);
        const uint64_t y = LoadBigEndian(b + offset);
        if (x != y) {
            greater = x > y;
            return offset + SharedBytes(x, y);
        }
    }
    const uint64_t x = LoadBigEndian(a + kLastWord);
    const uint64_t y = LoadBigEndian(b + kLastWord);
    greater = x >= y;
    return x == y ? kLzhMaxMatch : kLastWord + SharedBytes(x, y);
}

inline int RootOf(const uint8_t* s) {
    const unsigned x = s[1] ^ s[2];
    const unsigned h = (x ^ (x >> 4)) & 0x0F;
    return kLzhFirstRoot + s[0] + 256 * static_cast<int>(h);
}

}  // namespace

void LzhMatchFinder::InitTree() {
    for (int i = kLzhFirstRoot; i < kLzhFirstRoot + kLzhRootCount; ++i) child[i][kRight] = kLzhNil;
    for (int i = 0; i < kLzhWindowSize; ++i) parent[i] = kLzhNil;
}

// A descent of r's tree from its root. Every node passed shares a prefix with r; the longest of 3 bytes or
// more is the match, the nearest winning among equally long ones. A node equal to r over all 60 bytes
// gives way to r; otherwise r hangs where the walk runs out.
struct LzhMatchFinder::Descent {
    int r;
    uint64_t keyHead;  // bytes 1..8 of r's string; byte 0 is the same in the whole tree
    int p;             // the node (or root) the walk stands on
    int greater = 1;   // r sorts after p
    int bestLen = 0;
    int bestPos;

    Descent(LzhMatchFinder& f, int position)
        : r(position), keyHead(LoadBigEndian(f.window + position + 1)), p(RootOf(f.window + position)),
          bestPos(f.matchPos) {
        f.child[r][kLeft] = f.child[r][kRight] = kLzhNil;
    }

    // One node further down; false once r is in the tree.
    [[gnu::always_inline]] bool Step(LzhMatchFinder& f) {
        const int next = f.child[p][greater];
        if (next == kLzhNil) {
            f.child[p][greater] = static_cast<int16_t>(r);
            f.parent[r] = static_cast<int16_t>(p);
            return false;
        }
        p = next;
        const uint64_t head = LoadBigEndian(f.window + p + 1);
        int shared;
        if (head != keyHead) [[likely]] {
            greater = keyHead > head;
            shared = 1 + SharedBytes(keyHead, head);
        } else {
            shared = CompareFrom9(f.window + r, f.window + p, greater);
            if (shared >= kLzhMaxMatch) {
                bestLen = shared;
                bestPos = ((r - p) & kLzhWindowMask) - 1;
                f.Replace(p, r);
                return false;
            }
        }
        // Without branches: which node wins is as unpredictable as the data.
        const int d = ((r - p) & kLzhWindowMask) - 1;
        const int wins = (shared > kLzhThreshold) & ((shared > bestLen) | ((shared == bestLen) & (d < bestPos)));
        const int mask = -wins;
        bestPos ^= (bestPos ^ d) & mask;
        bestLen ^= (bestLen ^ shared) & mask;
        return true;
    }

    void Report(LzhMatchFinder& f) const {
        f.matchLen = static_cast<uint16_t>(bestLen);
        f.matchPos = static_cast<uint16_t>(bestPos);
    }
};

void LzhMatchFinder::Insert(int r) {
    Descent walk(*this, r);
    while (walk.Step(*this)) {
    }
    walk.Report(*this);
}

bool LzhMatchFinder::Independent(int r, int s) const {
    const int root = RootOf(window + r);
    return root != RootOf(window + ((r + 1) & kLzhWindowMask)) &&
           (parent[s] == kLzhNil || root != RootOf(window + s));
}

// The two walks take turns, so that each one's memory reads overlap the other's.
void LzhMatchFinder::InsertTwo(int r) {
    Descent first(*this, r);
    Descent second(*this, (r + 1) & kLzhWindowMask);
    bool firstOn = true;
    bool secondOn = true;
    while (firstOn && secondOn) {
        firstOn = first.Step(*this);
        secondOn = second.Step(*this);
    }
    while (firstOn) firstOn = first.Step(*this);
    while (secondOn) secondOn = second.Step(*this);
    second.Report(*this);
}

// r takes the place of p, whose string is equal to r's over all 60 bytes.
void LzhMatchFinder::Replace(int p, int r) {
    const int q = parent[p];
    parent[r] = static_cast<int16_t>(q);
    child[r][kLeft] = child[p][kLeft];
    child[r][kRight] = child[p][kRight];
    parent[child[p][kLeft]] = static_cast<int16_t>(r);
    parent[child[p][kRight]] = static_cast<int16_t>(r);
    SetParentLink(q, p, r);
    parent[p] = kLzhNil;
}

// A node with one child gives its place to that child; one with two to the last node of its left subtree.
void LzhMatchFinder::Delete(int p) {
    const int pp = parent[p];
    if (pp == kLzhNil) return;
    int q;
    if (child[p][kRight] == kLzhNil) {
        q = child[p][kLeft];
    } else if (child[p][kLeft] == kLzhNil) {
        q = child[p][kRight];
    } else {
        q = child[p][kLeft];
        if (child[q][kRight] != kLzhNil) {
            do q = child[q][kRight]; while (child[q][kRight] != kLzhNil);
            const int qp = parent[q];
            const int ql = child[q][kLeft];
            child[qp][kRight] = static_cast<int16_t>(ql);
            parent[ql] = static_cast<int16_t>(qp);
            child[q][kLeft] = child[p][kLeft];
            parent[child[p][kLeft]] = static_cast<int16_t>(q);
        }
        child[q][kRight] = child[p][kRight];
        parent[child[p][kRight]] = static_cast<int16_t>(q);
    }
    parent[q] = static_cast<int16_t>(pp);
    SetParentLink(pp, p, q);
    parent[p] = kLzhNil;
}

}  // namespace sp
