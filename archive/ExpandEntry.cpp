// Expanding one entry and testing its checksum.
#include "archive/ArchiveErrors.h"
#include "archive/Compress.h"

namespace sp {

void TCompress::ExpandEntry(Stream& file, Stream& stream, int32_t lock, const std::string& methodId, uint8_t method,
                            uint32_t storedChecksum, int32_t expandedSize, int32_t storedSize) {
    if (lock > 0 && Key == 0) throw EInvalidKey();
    uint32_t checksum = 0;
    if (method == kMethodCus) {
        if (OnExpand) OnExpand(file, stream, storedSize, expandedSize, methodId, checksum);
    } else {
        try {
            RunDecoder(file, stream, storedSize, expandedSize, method, checksum, lock == 2);
        } catch (const ELZHBadDecodeTable&) {
            // A wrong key scrambles the stored bytes into tables that cannot be.
            if (lock > 0) throw EInvalidKey();
            throw;
        }
    }
    if (checksum == storedChecksum) return;
    if (storedChecksum == 0 && method == kMethodNon) return;
    if (lock > 0) {
        if (static_cast<uint32_t>(Key) + checksum == storedChecksum) return;
        throw EInvalidKey();
    }
    throw EBadChecksum();
}

}  // namespace sp
