// Arbitrary bytes as an LH5 stream: the first three bytes give the count to produce, the rest is the
// stream. Expansion either produces at least that many bytes or raises ELZHBadDecodeTable, and never
// reads or writes outside its arrays.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/ArchiveErrors.h"
#include "archive/ArchiveFormat.h"
#include "archive/RunCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int32_t count = static_cast<int32_t>((data[0] | data[1] << 8 | data[2] << 16) % 300000);
    const std::vector<uint8_t> coded(data + 3, data + size);
    sp::MemoryStream source(coded);
    sp::MemoryStream destination;
    sp::CodecPass pass;
    pass.source = &source;
    pass.destination = &destination;
    pass.sourceSize = static_cast<int32_t>(coded.size());
    pass.expandedSize = count;
    pass.method = sp::kMethodLh5;
    sp::TCompThreadSafety state;
    uint32_t checksum = 0;
    try {
        sp::RunCodecPass(state, pass, checksum);
    } catch (const sp::ELZHBadDecodeTable&) {
        return 0;
    }
    if (destination.Size() < count) __builtin_trap();
    return 0;
}
