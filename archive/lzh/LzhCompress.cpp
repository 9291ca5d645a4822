// The LZH encoder: greedy parsing over the match finder's results, symbols coded with the adaptive model,
// positions with the fixed code. It writes no count and no end mark; the decoder is told the size.
#include <cstring>
#include <memory>

#include "archive/Codecs.h"
#include "archive/lzh/LzhBitOutput.h"
#include "archive/lzh/LzhMatchFinder.h"
#include "archive/lzh/LzhModel.h"
#include "archive/lzh/LzhPositionCode.h"

namespace sp {
namespace {

// Everything one compression needs besides the byte layer; obtained when it starts, released when it ends.
struct LzhEncoderArrays {
    LzhModel model;
    LzhMatchFinder finder;
};

class LzhEncoder {
public:
    LzhEncoder(TCompThreadSafety& state, LzhEncoderArrays& arrays)
        : state_(state), model_(arrays.model), finder_(arrays.finder), out_(state) {}

    void Run();

private:
    void EncodeSymbol(int symbol);
    void EncodePosition(unsigned position);
    // Reads the next input byte into `c`; false at the end of the input.
    bool Read(uint8_t& c) {
        c = state_.ReadByte();
        return !state_.EndOfInput;
    }

    TCompThreadSafety& state_;
    LzhModel& model_;
    LzhMatchFinder& finder_;
    LzhBitOutput out_;
};

// The code of a symbol is the path from the root to its leaf: 1 for the second child of a pair.
void LzhEncoder::EncodeSymbol(int symbol) {
    uint32_t code = 0;
    unsigned length = 0;
    int k = model_.parent[kLzhNodeCount + symbol];
    do {
        code = (code >> 1) | (static_cast<uint32_t>(k & 1) << 31);
        ++length;
        k = model_.parent[k];
    } while (k != kLzhRoot);
    if (length > 16) {
        out_.PutCode(16, static_cast<uint16_t>(code >> 16));
        out_.PutCode(length - 16, static_cast<uint16_t>(code));
    } else {
        out_.PutCode(length, static_cast<uint16_t>(code >> 16));
    }
    LzhUpdateModel(model_, symbol);
}

void LzhEncoder::EncodePosition(unsigned position) {
    const unsigned upper = position >> 6;
    out_.PutCode(kLzhPositionTables.codeLength[upper], static_cast<uint16_t>(kLzhPositionTables.code[upper] << 8));
    out_.PutCode(6, static_cast<uint16_t>((position & 0x3F) << 10));
}

void LzhEncoder::Run() {
    LzhStartModel(model_);
    finder_.InitTree();
    uint8_t* const window = finder_.window;
    std::memset(window, kLzhFillByte, kLzhWindowStart);

    int s = 0;
    int r = kLzhWindowStart;
    int len = 0;
    uint8_t c = 0;
    while (len < kLzhMaxMatch && Read(c)) window[r + len++] = c;
    if (len == 0) return;
    for (int i = 1; i <= kLzhMaxMatch; ++i) finder_.Insert(r - i, false);
    finder_.Insert(r, true);

    const auto advance = [&] {
        s = (s + 1) & kLzhWindowMask;
        r = (r + 1) & kLzhWindowMask;
    };
    // The oldest position leaves the trees and its byte makes room for the new one.
    const auto put = [&](uint8_t byte) {
        finder_.Delete(s);
        window[s] = byte;
        if (s < kLzhMaxMatch - 1) window[s + kLzhWindowSize] = byte;
        advance();
    };
    do {
        if (finder_.matchLen > len) finder_.matchLen = static_cast<uint16_t>(len);
        if (finder_.matchLen <= kLzhThreshold) {
            finder_.matchLen = 1;
            EncodeSymbol(window[r]);
        } else {
            EncodeSymbol(finder_.matchLen + kLzhMatchSymbolBias);
            EncodePosition(finder_.matchPos);
        }
        // Only the position the next symbol starts at needs its match; the ones before it only take
        // their places in the trees.
        const int last = finder_.matchLen;
        int i = 0;
        while (i < last && Read(c)) {
            put(c);
            ++i;
            // Two insertions into different trees go together; the order of the tree operations stays
            // as if they were made one by one.
            if (i < last && finder_.Independent(r, s)) {
                if (Read(c)) {
                    const int first = r;
                    put(c);
                    ++i;
                    finder_.InsertTwo(first, i == last);
                    continue;
                }
                finder_.Insert(r, false);
                break;
            }
            finder_.Insert(r, i == last);
        }
        for (; i < last; ++i) {
            finder_.Delete(s);
            advance();
            if (--len > 0) finder_.Insert(r, i + 1 == last);
        }
    } while (len > 0);
    out_.Flush();
}

}  // namespace

void LzhCompress(TCompThreadSafety& state) {
    const auto arrays = std::make_unique<LzhEncoderArrays>();
    LzhEncoder(state, *arrays).Run();
}

}  // namespace sp
