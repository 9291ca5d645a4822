/*
 * Packs and unpacks runs of equal bytes as the byte itself, a marker and a count. The compressor
 * keeps its open run in the shared state and writes it only when the run ends.
 */
#include "archive/Codecs.h"

namespace sp {
namespace {

constexpr uint8_t kRleMarker = 0x94;
constexpr int32_t kRleLongestRun = 255;

// Writes the end of a run of n equal bytes whose first byte is already out; n = 0 escapes the marker.
void CloseRun(TCompThreadSafety& state, int32_t n) {
    // A pair is cheaper as a second plain byte than as marker and count; five equal bytes become
    // the byte, 0x94, 5.
    if (n == 2) {
        state.WriteByte(state.RleLastByte);
    } else {
        state.WriteByte(kRleMarker);
        state.WriteByte(static_cast<uint8_t>(n));
    }
}

void WriteLiteral(TCompThreadSafety& state, uint8_t b) {
    if (b == kRleMarker)
        CloseRun(state, 0);
    else
        state.WriteByte(b);
}

}  // namespace

void RleExpand(TCompThreadSafety& state) {
    for (;;) {
        const uint8_t b = state.ReadByte();
        if (state.EndOfInput) return;
        if (b != kRleMarker) {
            state.WriteByte(b);
        } else {
            const uint8_t n = state.ReadByte();
            if (n == 0) {
                state.WriteByte(kRleMarker);
            } else {
                // The count includes the byte already written, so n = 5 adds four copies.
                for (int i = 1; i < n; ++i) state.WriteByte(state.RleLastByte);
            }
        }
        state.RleLastByte = b;
    }
}

void RleCompress(TCompThreadSafety& state) {
    for (;;) {
        const uint8_t b = state.ReadByte();
        if (state.EndOfInput) break;
        if (state.RleInRun) {
            if (b == state.RleLastByte && state.RleRunCount < kRleLongestRun) {
                ++state.RleRunCount;
            } else {
                // A run also closes at 255, the largest count a byte holds. The next byte then
                // goes out plainly to head a new run: 300 equal bytes become b, 0x94, 255, b,
                // 0x94, 45.
                CloseRun(state, state.RleRunCount);
                state.RleLastByte = b;
                WriteLiteral(state, b);
                state.RleInRun = false;
            }
        } else {
            if (b == kRleMarker) {
                CloseRun(state, 0);
            } else if (b == state.RleLastByte && !state.RleFirstByte) {
                state.RleRunCount = 2;
                state.RleInRun = true;
            } else {
                state.WriteByte(b);
            }
            state.RleLastByte = b;
        }
        // RleLastByte starts at 0, so without this flag a leading zero byte would pass for a
        // repeat.
        state.RleFirstByte = false;
    }
    if (state.RleInRun) CloseRun(state, state.RleRunCount);
}

}  // namespace sp
