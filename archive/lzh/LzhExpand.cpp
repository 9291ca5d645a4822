// The LZH decoder: adaptive Huffman symbols, fixed-code positions, a 4096-byte window that starts as spaces.
#include <cstring>
#include <memory>

#include "archive/Codecs.h"
#include "archive/lzh/LzhBitInput.h"
#include "archive/lzh/LzhModel.h"
#include "archive/lzh/LzhPositionCode.h"

namespace sp {
namespace {

// Everything one expansion needs besides the byte layer; obtained when it starts, released when it ends.
struct LzhDecoderArrays {
    LzhModel model;
    uint8_t window[kLzhWindowSize];
};

int DecodeSymbol(LzhModel& model, LzhBitInput& in) {
    // The bit added to the first child's index picks that child or its sibling. Values from 627 up
    // are leaves, so 627 + 65 ends the walk as symbol 65.
    int c = model.child[kLzhRoot];
    while (c < kLzhNodeCount) c = model.child[c + in.GetBit()];
    c -= kLzhNodeCount;
    // The encoder also updates its model after coding each symbol; the two trees must change in
    // step, or later codes would decode wrongly.
    LzhUpdateModel(model, c);
    return c;
}

unsigned DecodePosition(LzhBitInput& in) {
    const unsigned i = in.GetByte();
    const unsigned upper = kLzhPositionTables.upper[i];
    // A code of L bits leaves 8 - L low bits in i, so L - 2 more complete the six: L = 3 gives 5 +
    // 1.
    const unsigned extra = kLzhPositionTables.upperCodeLength[i] - 2u;
    const unsigned low = ((i << extra) | in.GetBits(extra)) & 0x3F;
    return upper << 6 | low;
}

}  // namespace

void LzhExpand(TCompThreadSafety& state, int32_t count) {
    if (count == 0) return;
    const auto arrays = std::make_unique<LzhDecoderArrays>();
    LzhModel& model = arrays->model;
    uint8_t* const window = arrays->window;
    LzhStartModel(model);
    std::memset(window, kLzhFillByte, kLzhWindowStart);
    std::memset(window + kLzhWindowStart, 0, kLzhWindowSize - kLzhWindowStart);

    LzhBitInput in(state);
    unsigned r = kLzhWindowStart;
    int64_t produced = 0;
    while (produced < count) {
        const int c = DecodeSymbol(model, in);
        if (c < 256) {
            state.WriteByte(static_cast<uint8_t>(c));
            window[r] = static_cast<uint8_t>(c);
            r = (r + 1) & kLzhWindowMask;
            ++produced;
        } else {
            const unsigned p = DecodePosition(in);
            // The subtraction may wrap below zero, and the mask still finds the slot: r = 10 and p
            // = 20 give 4085.
            unsigned s = r - p - 1;
            const int length = c - kLzhMatchSymbolBias;
            // Copied byte by byte because a match may overlap its own output: p = 0 repeats the
            // last byte.
            for (int k = 0; k < length; ++k) {
                const uint8_t b = window[s & kLzhWindowMask];
                state.WriteByte(b);
                window[r] = b;
                r = (r + 1) & kLzhWindowMask;
                ++s;
            }
            produced += length;
        }
    }
}

}  // namespace sp
