#pragma once
// Bit output of the LZH encoder, most significant bit first: every completed byte goes out at once with
// WriteByte; the flush writes a last partial byte padded with zero bits.
#include <cstdint>

#include "archive/CodecState.h"

namespace sp {

class LzhBitOutput {
public:
    explicit LzhBitOutput(TCompThreadSafety& state) : state_(state) {}

    // Writes the top n bits (1 to 16) of `code`; the bits below them are zero.
    void PutCode(unsigned n, uint16_t code) {
        bits_ = static_cast<uint16_t>(bits_ | (code >> count_));
        count_ += n;
        if (count_ >= 8) {
            state_.WriteByte(static_cast<uint8_t>(bits_ >> 8));
            count_ -= 8;
            if (count_ >= 8) {
                state_.WriteByte(static_cast<uint8_t>(bits_));
                count_ -= 8;
                bits_ = static_cast<uint16_t>(code << (n - count_));
            } else {
                bits_ = static_cast<uint16_t>(bits_ << 8);
            }
        }
    }

    void Flush() {
        if (count_ > 0) state_.WriteByte(static_cast<uint8_t>(bits_ >> 8));
    }

private:
    TCompThreadSafety& state_;
    uint16_t bits_ = 0;
    unsigned count_ = 0;
};

}  // namespace sp
