#pragma once
// Bit output of the LH5 encoder, most significant bit first. A byte goes to the byte layer as soon as
// its eighth bit is written; Flush pads the last partial byte with zero bits.
#include <cstdint>

#include "archive/CodecState.h"

namespace sp {

class Lh5BitWriter {
public:
    explicit Lh5BitWriter(TCompThreadSafety& state) : state_(state) {}

    // Writes the top n bits (0 to 16) of a code left-aligned in 16 bits.
    void Lh5PutCode(int n, uint32_t code) { Append(n, (code & 0xFFFF) >> (16 - n)); }

    // Writes the low n bits (0 to 16) of x.
    void Lh5PutBits(int n, uint32_t x) { Append(n, x & ((1u << n) - 1)); }

    // Writes n bits (0 to 56), the low n bits of `value`, which has no bits above them.
    void Append(int n, uint64_t value) {
        bits_ = (bits_ << n) | value;
        count_ += n;
        while (count_ >= 8) {
            count_ -= 8;
            state_.WriteByte(static_cast<uint8_t>(bits_ >> count_));
        }
        bits_ &= (uint64_t{1} << count_) - 1;
    }

    void Flush() { Lh5PutBits(7, 0); }

private:
    TCompThreadSafety& state_;
    uint64_t bits_ = 0;  // the low count_ bits are written, not yet sent
    int count_ = 0;
};

}  // namespace sp
