// LH5 compression: longest matches from the suffix tree, with one position of lookahead: a match is
// taken only when the next position does not match longer.
#include <memory>

#include "archive/Codecs.h"
#include "archive/lh5/Lh5BlockWriter.h"
#include "archive/lh5/Lh5SuffixTree.h"

namespace sp {
namespace {

struct Lh5Encoder {
    explicit Lh5Encoder(TCompThreadSafety& state) : tree(state), blocks(state) {}
    Lh5SuffixTree tree;
    Lh5BlockWriter blocks;
};

}  // namespace

void Lh5Compress(TCompThreadSafety& state) {
    const auto encoder = std::make_unique<Lh5Encoder>(state);
    Lh5SuffixTree& tree = encoder->tree;
    Lh5BlockWriter& blocks = encoder->blocks;
    if (!tree.Start()) return;
    while (tree.Lh5Remainder > 0) {
        const int lastLen = tree.Lh5MatchLen;
        const int lastPos = tree.Lh5MatchPos;
        tree.Lh5GetNextMatch();
        if (tree.Lh5MatchLen > tree.Lh5Remainder) tree.Lh5MatchLen = tree.Lh5Remainder;
        if (lastLen < tree.Lh5MatchLen || lastLen < Lh5Threshold) {
            blocks.Lh5Output(tree.Lh5Window[tree.Lh5Pos - 1], 0);
            continue;
        }
        blocks.Lh5Output(lastLen + (256 - Lh5Threshold),
                         static_cast<uint32_t>(tree.Lh5Pos - lastPos - 2) & Lh5WindowMask);
        for (int k = 1; k < lastLen; ++k) tree.Lh5GetNextMatch();
        if (tree.Lh5MatchLen > tree.Lh5Remainder) tree.Lh5MatchLen = tree.Lh5Remainder;
    }
    blocks.Finish();
}

}  // namespace sp
