// LH5 expansion: literals and matches into an 8 KB ring window that starts as spaces.
#include <memory>

#include "archive/Codecs.h"
#include "archive/lh5/Lh5Decoder.h"

namespace sp {
namespace {

// Copies a match of `length` bytes from window position s to r, writing each byte out. When the output
// buffer has room for the whole match and nothing else applies to the bytes, they go straight into it,
// with the byte layer's counters kept exactly as byte-by-byte writing keeps them.
uint32_t CopyMatch(TCompThreadSafety& state, uint8_t* window, uint32_t s, uint32_t r, int length) {
    if (state.XorOutput || state.OutputBudget < length || state.OutEnd - state.OutPos < length) {
        for (int k = 0; k < length; ++k) {
            const uint8_t b = window[(s + k) & Lh5WindowMask];
            window[r] = b;
            state.WriteByte(b);
            r = (r + 1) & Lh5WindowMask;
        }
        return r;
    }
    uint8_t* out = state.OutPos;
    uint32_t sum = 0;
    for (int k = 0; k < length; ++k) {
        const uint8_t b = window[(s + k) & Lh5WindowMask];
        window[r] = b;
        out[k] = b;
        sum += b;
        r = (r + 1) & Lh5WindowMask;
    }
    state.OutPos = out + length;
    state.OutputSum += sum;
    state.OutputCount += length;
    state.OutputBudget -= length;
    return r;
}

}  // namespace

void Lh5Expand(TCompThreadSafety& state, int32_t count) {
    if (count == 0) return;
    const auto decoder = std::make_unique<Lh5Decoder>(state);
    decoder->Start();
    uint8_t* const window = decoder->Lh5Window;
    uint32_t r = 0;
    int64_t produced = 0;
    // The count is tested between symbols only: a match is always copied whole.
    while (produced < count) {
        const int c = decoder->Lh5DecodeChar();
        if (c < 256) {
            window[r] = static_cast<uint8_t>(c);
            state.WriteByte(static_cast<uint8_t>(c));
            r = (r + 1) & Lh5WindowMask;
            ++produced;
            continue;
        }
        const int length = c - (256 - Lh5Threshold);
        const uint32_t s = (r - decoder->Lh5DecodePos() - 1) & Lh5WindowMask;
        produced += length;
        r = CopyMatch(state, window, s, r, length);
    }
}

}  // namespace sp
