#pragma once
// How much an entry's stored bytes can expand to, derived from what each decoder can produce from the
// fewest bits. These bounds let a reader refuse an entry whose header claims more than its data can hold
// before anything is written, and stop an expansion whose decoder has run out of stored data while much
// output is still owed (the decoders themselves run on to the expanded size, as the format lets them).
#include <cstdint>

namespace sp {

// The largest expanded size that `stored` bytes of the method can produce; INT64_MAX for methods this
// system cannot bound (a custom method, an unknown method byte).
//   Stored: one byte out per byte in.
//   RLE: a marker byte and a count of 255 give 254 copies: 127 bytes per stored byte.
//   LZH: every symbol takes at least 1 bit of the adaptive code; a match of at most 60 bytes also takes
//        a position of at least 3 + 6 bits. 60 bytes from 10 bits: 48 bytes per stored byte.
//   LH5: a block header takes at least 52 bits (a 16-bit symbol count and three single-symbol codes of
//        5 + 5, 9 + 9 and 4 + 4 bits), after which its up to 65,536 symbols can take no bits at all, each a
//        match of up to 256 bytes: 16 MB for every 52 bits begun.
int64_t MaxExpandedSize(uint8_t method, int64_t stored);

// The bytes that the decoders may have fetched without consuming yet: the byte layer's input buffer and
// the bit readers' few bytes. Once a decoder has fetched an entry's last stored byte, it can still owe at
// most MaxExpandedSize(method, min(stored, kDecoderReadAhead)) bytes of output.
constexpr int64_t kDecoderReadAhead = 8192 + 8;
int64_t OutputStillCodable(uint8_t method, int64_t stored);

}  // namespace sp
