#pragma once
// Bit input of the LZH decoder, most significant bit first. Before each extraction, when 8 bits or fewer
// are left, exactly one byte is fetched with ReadByte and placed just below them; a byte fetched while
// EndOfInput is set counts as 0, so a stream that ends early reads as zero bits.
#include <cstdint>

#include "archive/CodecState.h"

namespace sp {

class LzhBitInput {
public:
    explicit LzhBitInput(TCompThreadSafety& state) : state_(state) {}

    unsigned GetBit() {
        Fill();
        const unsigned bit = bits_ >> 31;
        bits_ <<= 1;
        --count_;
        return bit;
    }

    // n from 1 to 8.
    unsigned GetBits(unsigned n) {
        Fill();
        const unsigned value = bits_ >> (32 - n);
        bits_ <<= n;
        count_ -= n;
        return value;
    }

    unsigned GetByte() { return GetBits(8); }

private:
    void Fill() {
        if (count_ <= 8) {
            uint32_t b = state_.ReadByte();
            if (state_.EndOfInput) b = 0;
            bits_ |= b << (24 - count_);
            count_ += 8;
        }
    }

    TCompThreadSafety& state_;
    uint32_t bits_ = 0;    // valid bits at the top
    unsigned count_ = 0;   // 0 to 16
};

}  // namespace sp
