#pragma once
// The LH5 encoder's match finder: a suffix tree over the last 8192 positions of the window.
//
// Node indexes share one space: 0 is no node; 1 to 8191 are inner nodes, kept on a free list chained
// through Lh5Next; 8192 + b is the root of the strings that begin with byte b; and 8192 to 16383 are the
// leaves, each the window position of its string (roots use only level, position and child count,
// leaves only parent and the chain links, so the two never collide). The children of node q hang in the
// chain headed by heads_[Hash(q, c)] for their first byte c, linked through Lh5Next and Lh5Prev (the
// first member's Lh5Prev is kChainHeads + its head); a node has at most one child per byte, so the order
// within a chain never matters. Chains are shared between hash-equal pairs, so a search compares the
// parent. An inner node remembers a recent position below it; bit 15 marks one not
// yet carried to its ancestors. A stored position at or above Lh5Pos stands for the one 8192 lower.
#include <cstdint>

#include "archive/CodecState.h"
#include "archive/lh5/Lh5Constants.h"

namespace sp {

class Lh5SuffixTree {
public:
    static constexpr int kRoot = Lh5WindowSize;             // 8192 + first byte
    static constexpr int kWindowEnd = 2 * Lh5WindowSize;    // Lh5Pos moves back by 8192 on reaching this
    static constexpr int kFirstPos = kWindowEnd - Lh5WindowSize + Lh5MaxMatch;  // 8448
    static constexpr int kWindowBytes = kWindowEnd + Lh5MaxMatch;              // 16640
    static constexpr int kChainHeads = kWindowEnd;  // a chain's head, as its first member's Lh5Prev
    static constexpr int kHashBits = 17;            // about eight times as many chains as the tree has children
    static constexpr uint16_t kPending = 0x8000;

    explicit Lh5SuffixTree(TCompThreadSafety& state) : state_(state) {}

    // Empties the tree and reads the first 8192 input bytes after the first position (spaces past the
    // end of the input). Returns false when there was no input at all.
    bool Start();

    // Inserts the string at Lh5Pos, setting Lh5MatchPos and Lh5MatchLen to its longest match.
    void Lh5InsertNode();

    // Moves to the next position: slides the window when it is used up, drops the leaf of the position
    // 8192 back and inserts the new one.
    void Lh5GetNextMatch();

    uint8_t Lh5Window[kWindowBytes + 1] = {};
    int Lh5Pos = kFirstPos;
    int Lh5MatchPos = 0;
    int Lh5MatchLen = 0;
    int Lh5Remainder = 0;  // input bytes from Lh5Pos on not yet coded

private:
    static int Hash(int q, int c) {
        return static_cast<int>((static_cast<uint32_t>(q << 8 | c) * 2654435761u) >> (32 - kHashBits));
    }

    void Lh5InitSlide();
    int Lh5Child(int q, int c);
    void Lh5MakeChild(int q, int c, int r);
    void Lh5Split(int old);
    void Lh5DeleteNode();
    void ReplaceLeaf(int r, int q);
    void Slide();
    // Takes node s out of its chain, and puts s into the chain place of node r.
    void Unlink(int s);
    void TakePlace(int s, int r);

    // What a walk reads of one index, kept together: the next chain member and the parent (inner nodes and
    // leaves), the remembered position (inner nodes and roots). Lh5Next also chains the free inner nodes,
    // and leads from a leaf that a newer one replaced to that leaf.
    struct Link {
        uint16_t next;
        uint16_t parent;
        uint16_t position;
        uint16_t spare;  // keeps a link at 8 bytes
    };
    uint16_t& Lh5Next(int i) { return links_[i].next; }
    uint32_t& Lh5Prev(int i) { return prev_[i]; }
    uint16_t& Lh5Parent(int i) { return links_[i].parent; }
    uint16_t& Lh5Position(int i) { return links_[i].position; }
    // The successor link of a chain member, or the chain's head.
    void SetNext(uint32_t i, int value) {
        if (i >= kChainHeads) {
            heads_[i - kChainHeads] = static_cast<uint16_t>(value);
        } else {
            links_[i].next = static_cast<uint16_t>(value);
        }
    }

    TCompThreadSafety& state_;
    Link links_[kWindowEnd] = {};
    uint32_t prev_[kWindowEnd] = {};
    uint16_t heads_[1 << kHashBits] = {};
    uint8_t Lh5Level[kRoot + 257] = {};
    uint16_t Lh5ChildCount[kRoot + 257] = {};
    int Lh5Avail = 0;
};

}  // namespace sp
