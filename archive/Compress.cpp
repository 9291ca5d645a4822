#include "archive/Compress.h"

#include "archive/ArchiveErrors.h"
#include "archive/ArchiveFormat.h"

namespace sp {

uint8_t TCompress::RecognizeMethod(const std::string& id) const {
    if (const auto method = BuiltInMethod(id)) return *method;
    if (OnRecognize) {
        bool recognized = false;
        OnRecognize(id, recognized);
        if (recognized) return kMethodCus;
    }
    throw EUnrecognizedCompressionMethod(id);
}

int32_t TCompress::RunCodec(Stream& destination, Stream& source, int32_t sourceSize, int32_t expandedSize,
                            uint8_t method, uint32_t& checksum, bool expand, bool keyedRead) {
    CodecPass pass;
    pass.destination = &destination;
    pass.source = &source;
    pass.sourceSize = sourceSize;
    pass.expandedSize = expandedSize;
    pass.method = method;
    pass.expand = expand;
    pass.keyedRead = keyedRead;
    pass.key = Key;
    pass.progress = OnShowProgress;
    return RunCodecPass(*state_, pass, checksum);
}

}  // namespace sp
