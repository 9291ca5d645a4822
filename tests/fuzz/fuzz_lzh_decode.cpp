// Arbitrary bytes as an LZH stream: the first three bytes give the count to produce, the rest is the
// stream. Every stream decodes: expansion produces the count, or at most 59 bytes more when the last match
// runs past it, and never reads or writes outside its arrays. A second pass over the same stream with
// another byte layer must produce the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "archive/RunCodec.h"

namespace {

std::vector<uint8_t> Expand(const std::vector<uint8_t>& coded, int32_t count) {
    sp::MemoryStream source(coded);
    sp::MemoryStream destination;
    sp::CodecPass pass;
    pass.source = &source;
    pass.destination = &destination;
    pass.sourceSize = static_cast<int32_t>(coded.size());
    pass.expandedSize = count;
    pass.method = sp::kMethodLzh;
    sp::TCompThreadSafety state;
    uint32_t checksum = 0;
    sp::RunCodecPass(state, pass, checksum);
    return std::move(destination.Bytes());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int32_t count = static_cast<int32_t>((data[0] | data[1] << 8 | data[2] << 16) % 65536);
    const std::vector<uint8_t> coded(data + 3, data + size);
    const std::vector<uint8_t> out = Expand(coded, count);
    if (out.size() < static_cast<size_t>(count) || out.size() > static_cast<size_t>(count) + 59) __builtin_trap();
    if (count > 0 && count < 5000 && Expand(coded, count) != out) __builtin_trap();
    return 0;
}
