/*
 * Converts archive and entry headers between structs and packed little-endian bytes, and method
 * names to method numbers. Encode and Decode of a header share the same offsets, so both must
 * change together. Decode checks nothing: a wrong signature or a negative size reaches the caller
 * as it is.
 */
#include "archive/ArchiveFormat.h"

#include <algorithm>

namespace sp {

// The index in kMethodIds is the method number, so reordering that table would change what the
// numbers mean. The comparison is case-sensitive.
std::optional<uint8_t> BuiltInMethod(std::string_view id) {
    for (size_t i = 0; i < kMethodIds.size(); ++i)
        if (kMethodIds[i] == id) return static_cast<uint8_t>(i);
    return std::nullopt;
}

ArchiveHeader ArchiveHeader::ForNewArchive(std::string_view methodId, int32_t key) {
    ArchiveHeader header;
    header.MethodId = std::string(methodId);
    // A key of zero or below gives an archive without the keyed flag.
    header.KeyFlag = key > 0 ? kKeyFlagKeyed : 0;
    return header;
}

std::array<uint8_t, kArchiveHeaderSize> ArchiveHeader::Encode() const {
    std::array<uint8_t, kArchiveHeaderSize> out{};
    std::copy(Signature.begin(), Signature.end(), out.begin());
    // An id shorter than three characters is filled up with zero bytes, a longer one is cut.
    for (size_t i = 0; i < 3; ++i) out[5 + i] = i < MethodId.size() ? static_cast<uint8_t>(MethodId[i]) : 0;
    StoreLE32(&out[8], static_cast<uint32_t>(TotalExpandedSize));
    out[12] = ArchiveType;
    StoreLE32(&out[13], static_cast<uint32_t>(Reserved));
    StoreLE32(&out[17], static_cast<uint32_t>(KeyFlag));
    return out;
}

ArchiveHeader ArchiveHeader::Decode(const uint8_t (&bytes)[kArchiveHeaderSize]) {
    ArchiveHeader header;
    std::copy(bytes, bytes + 5, header.Signature.begin());
    header.MethodId.assign(reinterpret_cast<const char*>(bytes + 5), 3);
    header.TotalExpandedSize = static_cast<int32_t>(LoadLE32(bytes + 8));
    header.ArchiveType = bytes[12];
    header.Reserved = static_cast<int32_t>(LoadLE32(bytes + 13));
    header.KeyFlag = static_cast<int32_t>(LoadLE32(bytes + 17));
    return header;
}

// Fields follow each other without padding, so Checksum starts at the odd offset 17, right after
// the Method byte.
std::array<uint8_t, kEntryHeaderSize> EntryHeader::Encode() const {
    std::array<uint8_t, kEntryHeaderSize> out{};
    StoreLE16(&out[0], static_cast<uint16_t>(NameLength));
    StoreLE32(&out[2], DateTime);
    StoreLE16(&out[6], static_cast<uint16_t>(Attributes));
    StoreLE32(&out[8], static_cast<uint32_t>(ExpandedSize));
    StoreLE32(&out[12], static_cast<uint32_t>(StoredSize));
    out[16] = Method;
    StoreLE32(&out[17], Checksum);
    StoreLE32(&out[21], static_cast<uint32_t>(Lock));
    return out;
}

EntryHeader EntryHeader::Decode(const uint8_t (&bytes)[kEntryHeaderSize]) {
    EntryHeader header;
    header.NameLength = static_cast<int16_t>(LoadLE16(bytes));
    header.DateTime = LoadLE32(bytes + 2);
    header.Attributes = static_cast<int16_t>(LoadLE16(bytes + 6));
    // The cast restores the sign: the bytes FF FF FF FF are read as -1.
    header.ExpandedSize = static_cast<int32_t>(LoadLE32(bytes + 8));
    header.StoredSize = static_cast<int32_t>(LoadLE32(bytes + 12));
    header.Method = bytes[16];
    header.Checksum = LoadLE32(bytes + 17);
    header.Lock = static_cast<int32_t>(LoadLE32(bytes + 21));
    return header;
}

}  // namespace sp
