#include "archive/lzh/LzhMatchFinder.h"

#include <algorithm>
#include <bit>
#include <cstddef>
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
[[gnu::always_inline]] inline int CompareFrom9(const uint8_t* a, const uint8_t* b, int& greater) {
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

// The slot of node's child on the side of the greater string: 2 * node + (x < y). On x86-64 an add with
// carry follows the compare straight away, so a descent step waits on two instructions between its loads
// (a set-on-below and a shifted add would make it four).
[[gnu::always_inline]] inline size_t ChildSlot(size_t node, uint64_t x, uint64_t y) {
#if defined(__x86_64__) && defined(__GNUC__)
    asm("cmp %[y], %[x]\n\tadc %[at], %[at]" : [at] "+r"(node) : [x] "r"(x), [y] "r"(y) : "cc");
    return node;
#else
    return 2 * node + (x < y);
#endif
}

inline int RootSlotOf(const uint8_t* s) {
    const unsigned x = s[1] ^ s[2];
    const unsigned h = (x ^ (x >> 4)) & 0x0F;
    return LzhMatchFinder::kFirstRootSlot + s[0] + 256 * static_cast<int>(h);
}

}  // namespace

void LzhMatchFinder::InitTree() {
    for (int i = kFirstRootSlot; i < kSlotCount; ++i) slot[i] = kLzhNil;
    for (int i = 0; i < kLzhWindowSize; ++i) parentSlot[i] = kNoSlot;
}

// A descent of r's tree from its root. Every node passed shares a prefix with r; the longest of 3 bytes or
// more is the match, the nearest winning among equally long ones. A node equal to r over all 60 bytes
// gives way to r; otherwise r hangs where the walk runs out. A descent whose match nobody asks for
// (kScored false) only finds r's place.
template <bool kScored>
struct LzhMatchFinder::Descent {
    int r;
    uint64_t keyHead;  // bytes 1..8 of r's string; byte 0 is the same in the whole tree
    uint64_t keyLink;  // the leading bits of keyHead, as a link to r carries them
    size_t at;         // the slot the walk follows next
    int best = 0;      // the Score of the best node so far

    Descent(LzhMatchFinder& f, int position)
        : r(position), keyHead(LoadBigEndian(f.window + position + 1)), keyLink(keyHead & ~kNodeMask),
          at(RootSlotOf(f.window + position)) {
        f.slot[2 * r] = f.slot[2 * r + 1] = kLzhNil;
    }

    // One node further down; false once r is in the tree.
    [[gnu::always_inline]] bool Step(LzhMatchFinder& f) {
        const uint64_t link = f.slot[at];
        const size_t node = link & kNodeMask;
        const int p = static_cast<int>(node);
        if (p == kLzhNil) {
            f.Link(static_cast<int>(at), keyLink | static_cast<uint64_t>(r));
            return false;
        }
        const uint64_t differ = (link ^ keyLink) & ~kNodeMask;
        if (differ != 0) [[likely]] {
            // The leading bits differ and decide the way.
            Passed(1 + (std::countl_zero(differ) >> 3), p);
            at = ChildSlot(node, link, keyLink);
            return true;
        }
        const uint64_t head = LoadBigEndian(f.window + p + 1);
        if (head != keyHead) {
            Passed(1 + SharedBytes(keyHead, head), p);
            at = ChildSlot(node, head, keyHead);
            return true;
        }
        int later;
        const int shared = CompareFrom9(f.window + r, f.window + p, later);
        Passed(shared, p);
        if (shared >= kLzhMaxMatch) {
            f.Replace(p, r, static_cast<int>(at));
            return false;
        }
        at = 2 * node + static_cast<size_t>(later);
        return true;
    }

    // The best node has the highest score: the longest match, then the nearest.
    void Passed(int shared, int p) {
        if constexpr (kScored) best = std::max(best, Score(shared, ((r - p) & kLzhWindowMask) - 1));
    }

    // Orders nodes by shared length, then by nearness (d = distance - 1).
    static int Score(int shared, int d) { return shared << 12 | (kLzhWindowMask - d); }

    // Without a match of 3 bytes or more, matchPos keeps its old value.
    void Report(LzhMatchFinder& f) const {
        const int len = best >> 12;
        if (len > kLzhThreshold) {
            f.matchLen = static_cast<uint16_t>(len);
            f.matchPos = static_cast<uint16_t>(kLzhWindowMask - (best & kLzhWindowMask));
        } else {
            f.matchLen = 0;
        }
    }
};

template <bool kScored>
void LzhMatchFinder::InsertOne(int r) {
    Descent<kScored> walk(*this, r);
    while (walk.Step(*this)) {
    }
    if constexpr (kScored) walk.Report(*this);
}

void LzhMatchFinder::Insert(int r, bool matchWanted) {
    if (matchWanted) {
        InsertOne<true>(r);
    } else {
        InsertOne<false>(r);
    }
}

bool LzhMatchFinder::Independent(int r, int s) const {
    const int root = RootSlotOf(window + r);
    return root != RootSlotOf(window + ((r + 1) & kLzhWindowMask)) &&
           (parentSlot[s] == kNoSlot || root != RootSlotOf(window + s));
}

// The two walks take turns, so that each one's memory reads overlap the other's.
template <bool kScored>
void LzhMatchFinder::InsertPair(int r) {
    Descent<false> first(*this, r);
    Descent<kScored> second(*this, (r + 1) & kLzhWindowMask);
    bool firstOn = true;
    bool secondOn = true;
    while (firstOn && secondOn) {
        firstOn = first.Step(*this);
        secondOn = second.Step(*this);
    }
    while (firstOn) firstOn = first.Step(*this);
    while (secondOn) secondOn = second.Step(*this);
    if constexpr (kScored) second.Report(*this);
}

void LzhMatchFinder::InsertTwo(int r, bool matchWanted) {
    if (matchWanted) {
        InsertPair<true>(r);
    } else {
        InsertPair<false>(r);
    }
}

// r takes the place of p, whose string is equal to r's over all 60 bytes; linkSlot is where p hangs.
void LzhMatchFinder::Replace(int p, int r, int linkSlot) {
    Link(2 * r, slot[2 * p]);
    Link(2 * r + 1, slot[2 * p + 1]);
    Link(linkSlot, (slot[linkSlot] & ~kNodeMask) | static_cast<uint64_t>(r));
    parentSlot[p] = kNoSlot;
}

// A node with one child gives its place to that child; one with two to the last node of its left subtree.
void LzhMatchFinder::Delete(int p) {
    const int at = parentSlot[p];
    if (at == kNoSlot) return;
    const uint64_t left = slot[2 * p];
    const uint64_t right = slot[2 * p + 1];
    uint64_t moved;
    // One test for both one-child cases: which of the three cases comes is a matter of chance, so two
    // tests would each be mispredicted often. kLzhNil is a single bit above every node number (0 to
    // kLzhNil - 1), so that bit in either link means "no node there".
    static_assert((kLzhNil & (kLzhNil - 1)) == 0);
    if ((left | right) & kLzhNil) {
        // The left link when there is no right child, else the right one, chosen without a jump.
        const uint64_t noRight = (right & kNodeMask) == kLzhNil;
        moved = right ^ ((left ^ right) & (0 - noRight));
    } else {
        moved = left;
        // Down the right side of the left subtree; the index stays a machine word, so that each step
        // waits on two instructions between its loads.
        size_t q = moved & kNodeMask;
        uint64_t next = slot[2 * q + 1];
        if ((next & kNodeMask) != kLzhNil) {
            do {
                moved = next;
                q = moved & kNodeMask;
                next = slot[2 * q + 1];
            } while ((next & kNodeMask) != kLzhNil);
            Link(parentSlot[q], slot[2 * q]);
            Link(static_cast<int>(2 * q), left);
        }
        Link(static_cast<int>(2 * q + 1), right);
    }
    Link(at, moved);
    parentSlot[p] = kNoSlot;
}

}  // namespace sp
