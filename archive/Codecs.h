#pragma once
// The codecs. Each reads its input with ReadByte and writes its output with WriteByte of a prepared
// TCompThreadSafety; the decoders of the LZ methods produce exactly `count` bytes (a match is copied whole).
#include <cstdint>

#include "archive/CodecState.h"

namespace sp {

void StoredCopy(TCompThreadSafety& state);
void RleExpand(TCompThreadSafety& state);
void RleCompress(TCompThreadSafety& state);
void LzhExpand(TCompThreadSafety& state, int32_t count);
void LzhCompress(TCompThreadSafety& state);
void Lh5Expand(TCompThreadSafety& state, int32_t count);
void Lh5Compress(TCompThreadSafety& state);

}  // namespace sp
