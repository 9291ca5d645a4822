/*
 * Copies bytes unchanged; the read that sets EndOfInput yields no data byte.
 */
#include "archive/Codecs.h"

namespace sp {

void StoredCopy(TCompThreadSafety& state) {
    for (;;) {
        const uint8_t b = state.ReadByte();
        if (state.EndOfInput) return;
        state.WriteByte(b);
    }
}

}  // namespace sp
