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

// Walks down r's tree from its root. Every node passed shares a prefix with r; the longest of 3 bytes or
// more is the match, the nearest winning among equally long ones. A node equal to r over all 60 bytes
// gives way to r; otherwise r hangs where the walk runs out.
void LzhMatchFinder::Insert(int r) {
    child[r][kLeft] = child[r][kRight] = kLzhNil;
    const uint8_t* const key = window + r;
    const uint64_t keyHead = LoadBigEndian(key + 1);  // bytes 1..8; byte 0 is the same in the whole tree
    int p = RootOf(key);
    int greater = 1;
    int bestLen = 0;
    int bestPos = matchPos;
    for (;;) {
        const int next = child[p][greater];
        if (next == kLzhNil) {
            child[p][greater] = static_cast<int16_t>(r);
            parent[r] = static_cast<int16_t>(p);
            break;
        }
        p = next;
        const uint64_t head = LoadBigEndian(window + p + 1);
        int shared;
        if (head != keyHead) [[likely]] {
            greater = keyHead > head;
            shared = 1 + SharedBytes(keyHead, head);
            if (shared <= kLzhThreshold) continue;
        } else {
            shared = CompareFrom9(key, window + p, greater);
        }
        const int d = ((r - p) & kLzhWindowMask) - 1;
        if (shared > bestLen) {
            bestLen = shared;
            bestPos = d;
            if (shared >= kLzhMaxMatch) {
                Replace(p, r);
                break;
            }
        } else if (shared == bestLen && d < bestPos) {
            bestPos = d;
        }
    }
    matchLen = static_cast<uint16_t>(bestLen);
    matchPos = static_cast<uint16_t>(bestPos);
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
