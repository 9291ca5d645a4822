#include "archive/lh5/Lh5SuffixTree.h"

#include <algorithm>
#include <cstring>

namespace sp {

void Lh5SuffixTree::Lh5InitSlide() {
    std::fill(Lh5Level + kRoot, Lh5Level + kRoot + 256, uint8_t{1});
    for (int i = kRoot; i < kRoot + 256; ++i) Lh5Position(i) = 0;
    for (int i = kRoot; i < kWindowEnd; ++i) Lh5Parent(i) = 0;
    Lh5Avail = 1;
    for (int i = 1; i < kRoot - 1; ++i) Lh5Next(i) = static_cast<uint16_t>(i + 1);
    Lh5Next(kRoot - 1) = 0;
    std::fill(std::begin(heads_), std::end(heads_), uint16_t{0});
}

bool Lh5SuffixTree::Start() {
    Lh5InitSlide();
    Lh5Pos = kFirstPos;
    Lh5Remainder = 0;
    for (int i = kFirstPos; i < kWindowBytes; ++i) {
        const uint8_t b = state_.ReadByte();
        if (state_.EndOfInput) {
            Lh5Window[i] = ' ';
        } else {
            Lh5Window[i] = b;
            ++Lh5Remainder;
        }
    }
    if (Lh5Remainder == 0) return false;
    Lh5MatchPos = 0;
    Lh5MatchLen = 0;
    Lh5InsertNode();
    return true;
}

// The child of q whose string continues with byte c; 0 when q has none.
int Lh5SuffixTree::Lh5Child(int q, int c) {
    int r = heads_[Hash(q, c)];
    Lh5Parent(0) = static_cast<uint16_t>(q);  // sentinel at the chain's end
    while (Lh5Parent(r) != q) r = Lh5Next(r);
    return r;
}

void Lh5SuffixTree::Lh5MakeChild(int q, int c, int r) {
    const int h = Hash(q, c);
    const int t = heads_[h];
    heads_[h] = static_cast<uint16_t>(r);
    Lh5Next(r) = static_cast<uint16_t>(t);
    Lh5Prev(t) = static_cast<uint32_t>(r);
    Lh5Prev(r) = static_cast<uint32_t>(kChainHeads + h);
    Lh5Parent(r) = static_cast<uint16_t>(q);
    ++Lh5ChildCount[q];
}

void Lh5SuffixTree::Unlink(int s) {
    const uint32_t prev = Lh5Prev(s);
    const int next = Lh5Next(s);
    SetNext(prev, next);
    Lh5Prev(next) = prev;
}

void Lh5SuffixTree::TakePlace(int s, int r) {
    const uint32_t prev = Lh5Prev(r);
    const int next = Lh5Next(r);
    Lh5Prev(s) = prev;
    SetNext(prev, s);
    Lh5Next(s) = static_cast<uint16_t>(next);
    Lh5Prev(next) = static_cast<uint32_t>(s);
}

// A new inner node at depth Lh5MatchLen between `old` and its parent, with old and the new leaf below.
void Lh5SuffixTree::Lh5Split(int old) {
    const int node = Lh5Avail;
    Lh5Avail = Lh5Next(node);
    Lh5ChildCount[node] = 0;
    TakePlace(node, old);
    Lh5Parent(node) = Lh5Parent(old);
    Lh5Level[node] = static_cast<uint8_t>(Lh5MatchLen);
    Lh5Position(node) = static_cast<uint16_t>(Lh5Pos);
    Lh5MakeChild(node, Lh5Window[Lh5MatchPos + Lh5MatchLen], old);
    Lh5MakeChild(node, Lh5Window[Lh5Pos + Lh5MatchLen], Lh5Pos);
}

// After a full-length match the new leaf takes the place of the old one; the old leaf points to the new
// one, so that a search that starts from it finds the newer position.
void Lh5SuffixTree::ReplaceLeaf(int r, int q) {
    TakePlace(Lh5Pos, r);
    Lh5Parent(Lh5Pos) = static_cast<uint16_t>(q);
    Lh5Parent(r) = 0;
    Lh5Next(r) = static_cast<uint16_t>(Lh5Pos);
}

void Lh5SuffixTree::Lh5InsertNode() {
    // The search works on local copies; the members are set on every way out.
    const int pos = Lh5Pos;
    int len = Lh5MatchLen;
    int matchPos = Lh5MatchPos;
    int q;
    int r;
    if (len >= 4) {
        // The previous position matched: its match shortened by one byte holds for this position too.
        --len;
        r = (matchPos + 1) | kRoot;
        while ((q = Lh5Parent(r)) == 0) r = Lh5Next(r);
        while (Lh5Level[q] >= len) {
            r = q;
            q = Lh5Parent(q);
        }
        int t = q;
        while (Lh5Position(t) & kPending) {
            Lh5Position(t) = static_cast<uint16_t>(pos);
            t = Lh5Parent(t);
        }
        if (t < kRoot) Lh5Position(t) = static_cast<uint16_t>(pos | kPending);
    } else {
        q = kRoot + Lh5Window[pos];
        const int c = Lh5Window[pos + 1];
        r = Lh5Child(q, c);
        if (r == 0) {
            Lh5MakeChild(q, c, pos);
            Lh5MatchLen = 1;
            return;
        }
        len = 2;
    }
    const uint8_t* const a = Lh5Window + pos;
    for (;;) {
        int limit;
        if (r >= kRoot) {
            limit = Lh5MaxMatch;
            matchPos = r;
        } else {
            limit = Lh5Level[r];
            matchPos = Lh5Position(r) & ~kPending;
        }
        if (matchPos >= pos) matchPos -= Lh5WindowSize;
        const uint8_t* const b = Lh5Window + matchPos;
        while (len < limit) {
            if (a[len] != b[len]) {
                Lh5MatchPos = matchPos;
                Lh5MatchLen = len;
                Lh5Split(r);
                return;
            }
            ++len;
        }
        if (len >= Lh5MaxMatch) break;
        Lh5Position(r) = static_cast<uint16_t>(pos);
        q = r;
        const int c = a[len];
        r = Lh5Child(q, c);
        if (r == 0) {
            Lh5MatchPos = matchPos;
            Lh5MatchLen = len;
            Lh5MakeChild(q, c, pos);
            return;
        }
        ++len;
    }
    Lh5MatchPos = matchPos;
    Lh5MatchLen = len;
    ReplaceLeaf(r, q);
}

// Drops the leaf of the position that the new one replaces, and an inner node left with one child.
void Lh5SuffixTree::Lh5DeleteNode() {
    if (Lh5Parent(Lh5Pos) == 0) return;
    Unlink(Lh5Pos);
    const int r = Lh5Parent(Lh5Pos);
    Lh5Parent(Lh5Pos) = 0;
    --Lh5ChildCount[r];
    if (r >= kRoot || Lh5ChildCount[r] > 1) return;

    // r has one child left and goes; its newest position is carried to the ancestors that wait for one.
    // A stored position at or above Lh5Pos stands for the one 8192 lower.
    const auto current = [this](int p) { return p >= Lh5Pos ? p - Lh5WindowSize : p; };
    const int t = current(Lh5Position(r) & ~kPending);
    int s = t;
    int q = Lh5Parent(r);
    int u;
    while ((u = Lh5Position(q)) & kPending) {
        s = std::max(s, current(u & ~kPending));
        Lh5Position(q) = static_cast<uint16_t>(s | kRoot);
        q = Lh5Parent(q);
    }
    if (q < kRoot) {
        s = std::max(s, current(u));
        Lh5Position(q) = static_cast<uint16_t>(s | kRoot | kPending);
    }
    const int child = Lh5Child(r, Lh5Window[t + Lh5Level[r]]);
    Unlink(child);
    TakePlace(child, r);
    Lh5Parent(child) = Lh5Parent(r);
    Lh5Parent(r) = 0;
    Lh5Next(r) = static_cast<uint16_t>(Lh5Avail);
    Lh5Avail = r;
}

// Moves the second window half and the lookahead to the front and reads up to 8192 bytes after them.
void Lh5SuffixTree::Slide() {
    std::memmove(Lh5Window, Lh5Window + Lh5WindowSize, kWindowBytes - Lh5WindowSize);
    int n = 0;
    while (n < Lh5WindowSize) {
        // Bytes already in the input buffer are taken in one go when nothing else applies to them, with
        // the same effect on the byte layer as taking them one by one.
        const int buffered = static_cast<int>(state_.InEnd - state_.InPos);
        if (buffered > 0 && !state_.EndOfInput && !state_.XorInput) {
            const int take = std::min(buffered, Lh5WindowSize - n);
            uint8_t* const to = Lh5Window + kFirstPos + n;
            std::memcpy(to, state_.InPos, static_cast<size_t>(take));
            uint32_t sum = 0;
            for (int i = 0; i < take; ++i) sum += to[i];
            state_.InPos += take;
            state_.InputSum += sum;
            n += take;
            continue;
        }
        const uint8_t b = state_.ReadByte();
        Lh5Window[kFirstPos + n] = b;
        if (state_.EndOfInput) break;
        ++n;
    }
    Lh5Remainder += n;
    Lh5Pos = kWindowEnd - Lh5WindowSize;
}

[[gnu::flatten]] void Lh5SuffixTree::Lh5GetNextMatch() {
    --Lh5Remainder;
    if (++Lh5Pos == kWindowEnd) Slide();
    Lh5DeleteNode();
    Lh5InsertNode();
}

}  // namespace sp
