// The codec pass in both directions, with the encoders' dispatch: what the archive writer and the tools
// call. It is kept apart from the expanding direction (RunCodec.cpp) because the Windows linker keeps
// every function of a linked object that has unwind information, whether called or not: a program that
// only expands links this object, and so the encoders, only if it calls one of these.
#include "archive/ArchiveFormat.h"
#include "archive/Codecs.h"
#include "archive/Compress.h"
#include "archive/RunCodec.h"

namespace sp {
namespace {

void RunCompress(TCompThreadSafety& state, uint8_t method) {
    switch (method) {
        case kMethodNon: StoredCopy(state); break;
        case kMethodRle: RleCompress(state); break;
        case kMethodLzh: LzhCompress(state); break;
        case kMethodLh5: Lh5Compress(state); break;
        default: break;
    }
}

}  // namespace

int32_t RunCodecPass(TCompThreadSafety& state, const CodecPass& pass, uint32_t& checksum) {
    return RunCodecPassWith(state, pass, checksum, pass.expand ? nullptr : RunCompress);
}

int32_t TCompress::RunCodec(Stream& destination, Stream& source, int32_t sourceSize, int32_t expandedSize,
                            uint8_t method, uint32_t& checksum, bool expand, bool keyedRead) {
    return RunCodecPass(*state_, PassFor(destination, source, sourceSize, expandedSize, method, expand, keyedRead),
                        checksum);
}

}  // namespace sp
