#pragma once
// One stream-to-stream pass of a codec chosen by method byte and direction.
#include <cstdint>
#include <optional>

#include "archive/CodecState.h"

namespace sp {

struct CodecPass {
    Stream* destination = nullptr;
    Stream* source = nullptr;
    int32_t sourceSize = 0;    // bytes ReadByte may take from source
    int32_t expandedSize = 0;  // bytes the LZ decoders produce
    uint8_t method = 0;
    bool expand = true;
    bool keyedRead = false;    // expanding: unscramble the stored bytes with key
    int32_t key = 0;
    TShowProgressEvent progress;
    // Compressing: how many bytes may be written before EUnableToCompress. Unset means sourceSize,
    // which is what the archive component uses; the command-line encoder may lift it.
    std::optional<int32_t> compressBudget;
};

// Prepares state, runs the codec, flushes, and hands back the checksum of the uncompressed bytes.
// Returns 0 when the progress handler cancelled before the start, else the state's OutputCount.
// (EncodingPass.cpp, with the encoders.)
int32_t RunCodecPass(TCompThreadSafety& state, const CodecPass& pass, uint32_t& checksum);
// The same pass, always expanding (pass.expand is not read). It sits apart from the encoders: a program
// that only expands (the setup) links none of them.
int32_t RunExpandPass(TCompThreadSafety& state, CodecPass pass, uint32_t& checksum);

// The pass itself, for the two above: with encode, the encoder of pass.method compresses; without, the
// decoder expands.
using EncoderDispatch = void (*)(TCompThreadSafety& state, uint8_t method);
int32_t RunCodecPassWith(TCompThreadSafety& state, const CodecPass& pass, uint32_t& checksum, EncoderDispatch encode);

}  // namespace sp
