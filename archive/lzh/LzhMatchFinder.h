#pragma once
// Match search of the LZH encoder: binary search trees over the window positions, one per hash of a
// string's first three bytes, each node storing how many leading bytes its string shares with its
// parent's so that a descent can skip bytes already known to be equal. The string of position r is the
// 60 bytes from r on; strings equal over all 60 bytes replace each other.
#include <cstdint>

#include "archive/lzh/LzhConstants.h"

namespace sp {

inline constexpr int kLzhNil = kLzhWindowSize;          // no node
inline constexpr int kLzhFirstRoot = kLzhWindowSize + 1;  // hash roots are 4097..8192
inline constexpr int kLzhRootCount = 4096;
// The window is followed by a mirror of its first 59 bytes, so 60 bytes compare from any position
// without wrapping, and by a few bytes of padding for word-wise comparison.
inline constexpr int kLzhEncoderWindowBytes = kLzhWindowSize + kLzhMaxMatch - 1;
inline constexpr int kLzhWindowPadding = 8;

struct LzhMatchFinder {
    uint8_t window[kLzhEncoderWindowBytes + kLzhWindowPadding];
    int16_t left[kLzhWindowSize + 1];
    int16_t right[kLzhFirstRoot + kLzhRootCount];  // a root's tree hangs on its right link
    int16_t parent[kLzhWindowSize + 2];            // entry kLzhNil takes writes through an absent child
    uint8_t sameLen[kLzhWindowSize + 2];
    uint16_t matchPos;  // distance - 1 of the best match found by the last insertion
    uint16_t matchLen;  // its length; 0 when there is none of 3 bytes or more

    // Empties every tree.
    void InitTree();
    // Adds position r and finds the longest, then nearest, earlier string that matches it.
    void Insert(int r);
    // Takes position p out of its tree, if it is in one.
    void Delete(int p);

private:
    void Replace(int p, int r);
    void SetPrefixLen(int start, int a, int b);
    void RelinkPrefix(int newParent, int old, int moved);
    void SetParentLink(int q, int oldChild, int newChild);
};

}  // namespace sp
