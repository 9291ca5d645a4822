#pragma once
// Match search of the LZH encoder: binary search trees over the window positions, one per hash of a
// string's first three bytes. The string of position r is the 60 bytes from r on; within a tree strings
// are ordered byte by byte from their second byte, and strings equal over all 60 bytes replace each other.
//
// A descent compares eight bytes at a time, read big-endian so that one integer comparison gives both the
// order of the two strings and, through the first differing bit, the length of their common prefix. That
// makes a per-node record of the prefix shared with the parent unnecessary: the trees, and so the matches
// found, are the same as a descent that skips bytes known to be equal would give.
#include <cstdint>

#include "archive/lzh/LzhConstants.h"

namespace sp {

inline constexpr int kLzhNil = kLzhWindowSize;            // no node
inline constexpr int kLzhFirstRoot = kLzhWindowSize + 1;  // hash roots are 4097..8192
inline constexpr int kLzhRootCount = 4096;
// The window is followed by a mirror of its first 59 bytes, so 60 bytes compare from any position
// without wrapping; no read goes past a string's last byte.
inline constexpr int kLzhEncoderWindowBytes = kLzhWindowSize + kLzhMaxMatch - 1;

struct LzhMatchFinder {
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;

    uint8_t window[kLzhEncoderWindowBytes];
    // Children of each node; a root's tree hangs on its right link, and the entry of kLzhNil takes the
    // writes made through an absent child.
    int16_t child[kLzhFirstRoot + kLzhRootCount][2];
    int16_t parent[kLzhWindowSize + 1];  // kLzhNil for a position in no tree; nodes or roots otherwise
    uint16_t matchPos;  // distance - 1 of the best match found by the last insertion
    uint16_t matchLen;  // its length; 0 when there is none of 3 bytes or more

    // Empties every tree.
    void InitTree();
    // Adds position r and finds the longest, then nearest, earlier string that matches it.
    void Insert(int r);
    // Takes position p out of its tree, if it is in one.
    void Delete(int p);

    // Whether the insertions of r and r + 1 may be made together after the deletion of s, which comes
    // between them one by one: r's tree is neither r + 1's nor the one s is in. Asked before s's byte is
    // overwritten.
    bool Independent(int r, int s) const;
    // Inserts r and r + 1, which Independent allowed; the match is the one found for r + 1.
    void InsertTwo(int r);

private:
    struct Descent;
    void Replace(int p, int r);
    // In node or root q, the link that held oldChild now holds newChild.
    void SetParentLink(int q, int oldChild, int newChild) {
        child[q][child[q][kRight] == oldChild ? kRight : kLeft] = static_cast<int16_t>(newChild);
    }
};

}  // namespace sp
