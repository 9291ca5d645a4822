#pragma once
// Bit input of the LH5 decoder, most significant bit first. The next 16 unread bits are always in view;
// a byte is fetched only when a discard would leave fewer than 16 bits buffered, so the byte layer is
// asked exactly when the stream's bits are needed. Once the layer reports the end of its input, no
// further byte is asked of it and the stream continues on zero bits.
#include <cstdint>

#include "archive/CodecState.h"

namespace sp {

class Lh5BitReader {
public:
    explicit Lh5BitReader(TCompThreadSafety& state) : state_(state) {}

    // Loads the first 16 bits.
    void Start() {
        bits_ = 0;
        count_ = 16;
        Discard(16);
    }

    // The next 16 bits of the stream (Lh5BitBuf).
    uint32_t Peek16() const { return static_cast<uint32_t>(bits_ >> (count_ - 16)) & 0xFFFF; }

    // Drops n bits, 0 to 16.
    void Discard(int n) {
        while (count_ - n < 16) Fetch();
        count_ -= n;
    }

    // The next n bits (0 to 16) as a number.
    uint32_t GetBits(int n) {
        const uint32_t value = Peek16() >> (16 - n);
        Discard(n);
        return value;
    }

private:
    void Fetch() {
        const uint8_t b = state_.EndOfInput ? 0 : state_.ReadByte();
        bits_ = (bits_ << 8) | b;
        count_ += 8;
    }

    TCompThreadSafety& state_;
    uint64_t bits_ = 0;  // the low count_ bits are buffered, older bits above them
    int count_ = 16;
};

}  // namespace sp
