#pragma once
// TCompress: the archive component. It owns the codec state and runs every codec through RunCodec.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/CodecState.h"
#include "archive/RunCodec.h"

namespace sp {

using TRecognizeEvent = std::function<void(const std::string& CompressID, bool& recognized)>;
using TExpandEvent = std::function<void(Stream& dest, Stream& source, int32_t Sourcesize, int32_t Destsize,
                                        const std::string& CompressID, uint32_t& checksum)>;
using TCompressEvent = std::function<void(Stream& dest, Stream& source, std::string& CompressID,
                                          int32_t& Outputsize, uint32_t& checksum)>;

class TCompress {
public:
    TCompress() : state_(std::make_unique<TCompThreadSafety>()) {}

    int32_t Key = 0;
    TShowProgressEvent OnShowProgress;
    TRecognizeEvent OnRecognize;
    TExpandEvent OnExpand;
    TCompressEvent OnCompress;

    // Method byte of id: its index among the built-in IDs, or 3 (custom) when OnRecognize accepts it.
    // Raises EUnrecognizedCompressionMethod otherwise.
    uint8_t RecognizeMethod(const std::string& id) const;

    // One pass of the method's codec; see RunCodecPass. The compress direction's budget is sourceSize.
    int32_t RunCodec(Stream& destination, Stream& source, int32_t sourceSize, int32_t expandedSize, uint8_t method,
                     uint32_t& checksum, bool expand, bool keyedRead);

    TCompThreadSafety& CodecState() { return *state_; }

private:
    std::unique_ptr<TCompThreadSafety> state_;
};

}  // namespace sp
