#pragma once
// Match search of the LZH encoder: binary search trees over the window positions, one per hash of a
// string's first three bytes. The string of position r is the 60 bytes from r on; within a tree strings
// are ordered byte by byte from their second byte, and strings equal over all 60 bytes replace each other.
//
// A link to a node carries, beside the node's number, the first bytes of the node's string (from its
// second byte on, big-endian, so that integer order is string order). A descent thus learns which way to
// go and how long a prefix it shares with the node from the one read that finds the node; only strings
// that agree over all those bytes are read from the window. A string's bytes stay as they are while its
// position is in a tree, so a link never goes stale. The trees, and so the matches found, are the ones a
// descent comparing byte by byte would give.
#include <cstdint>

#include "archive/lzh/LzhConstants.h"

namespace sp {

inline constexpr int kLzhNil = kLzhWindowSize;  // no node
inline constexpr int kLzhRootCount = 4096;
// The window is followed by a mirror of its first 59 bytes, so 60 bytes compare from any position
// without wrapping; no read goes past a string's last byte.
inline constexpr int kLzhEncoderWindowBytes = kLzhWindowSize + kLzhMaxMatch - 1;

struct LzhMatchFinder {
    // Link slots: node n's children are in slots 2n and 2n + 1 (kLzhNil's two take the writes made
    // through an absent child); each tree's root link follows them.
    static constexpr int kFirstRootSlot = 2 * (kLzhNil + 1);
    static constexpr int kSlotCount = kFirstRootSlot + kLzhRootCount;
    static constexpr uint16_t kNoSlot = 0xFFFF;  // a position in no tree
    static constexpr int kNodeBits = 13;
    static constexpr uint64_t kNodeMask = (uint64_t{1} << kNodeBits) - 1;

    uint8_t window[kLzhEncoderWindowBytes];
    // A link: the node's number in the low 13 bits, the leading bits of its string from the second byte
    // in the others.
    uint64_t slot[kSlotCount];
    uint16_t parentSlot[kLzhNil + 1];  // the slot that links to each position, kNoSlot if none
    uint16_t matchPos;  // distance - 1 of the best match found by the last insertion
    uint16_t matchLen;  // its length; 0 when there is none of 3 bytes or more

    // Empties every tree.
    void InitTree();
    // Adds position r. With matchWanted it finds the longest, then nearest, earlier string that matches
    // r; without, matchPos and matchLen stay as they are.
    void Insert(int r, bool matchWanted);
    // Takes position p out of its tree, if it is in one.
    void Delete(int p);

    // Whether the insertions of r and r + 1 may be made together after the deletion of s, which comes
    // between them one by one: r's tree is neither r + 1's nor the one s is in. Asked before s's byte is
    // overwritten.
    bool Independent(int r, int s) const;
    // Inserts r and r + 1, which Independent allowed; the match, if wanted, is the one found for r + 1.
    void InsertTwo(int r, bool matchWanted);

private:
    template <bool kScored>
    struct Descent;
    template <bool kScored>
    void InsertOne(int r);
    template <bool kScored>
    void InsertPair(int r);
    void Replace(int p, int r, int linkSlot);
    // The slot `at` now holds `link`; its node learns where it hangs.
    void Link(int at, uint64_t link) {
        slot[at] = link;
        parentSlot[link & kNodeMask] = static_cast<uint16_t>(at);
    }
};

}  // namespace sp
