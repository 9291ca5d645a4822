#pragma once
// Byte layout of the multi-file archive: archive header, entry headers, method table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

inline constexpr std::array<uint8_t, 5> kArchiveSignature = {0x53, 0x50, 0x49, 0x53, 0x1A};
inline constexpr int kArchiveHeaderSize = 21;
inline constexpr int kEntryHeaderSize = 25;
inline constexpr uint8_t kArchiveTypeMulti = 1;  // caMulti
inline constexpr int32_t kKeyFlagKeyed = 2;

// Method bytes: the index of the method's ID in kMethodIds.
enum MethodByte : uint8_t { kMethodNon = 0, kMethodRle = 1, kMethodLzh = 2, kMethodCus = 3, kMethodLh5 = 4 };
inline constexpr std::array<std::string_view, 5> kMethodIds = {"NON", "RLE", "LZH", "CUS", "LH5"};

// Index of id in the method table, compared with regard to case; nothing when it is not there.
std::optional<uint8_t> BuiltInMethod(std::string_view id);

struct ArchiveHeader {
    std::array<uint8_t, 5> Signature = kArchiveSignature;
    std::string MethodId = "LZH";  // exactly three characters on disk
    int32_t TotalExpandedSize = 0;
    uint8_t ArchiveType = kArchiveTypeMulti;
    int32_t Reserved = 0;
    int32_t KeyFlag = 0;

    // The header of a new archive made with the given method and key.
    static ArchiveHeader ForNewArchive(std::string_view methodId, int32_t key);

    std::array<uint8_t, kArchiveHeaderSize> Encode() const;
    static ArchiveHeader Decode(const uint8_t (&bytes)[kArchiveHeaderSize]);
    bool HasSignature() const { return Signature == kArchiveSignature; }
};

struct EntryHeader {
    int16_t NameLength = 0;
    uint32_t DateTime = 0;
    int16_t Attributes = 0x20;
    int32_t ExpandedSize = 0;
    int32_t StoredSize = 0;
    uint8_t Method = kMethodNon;
    uint32_t Checksum = 0;
    int32_t Lock = 0;

    std::array<uint8_t, kEntryHeaderSize> Encode() const;
    static EntryHeader Decode(const uint8_t (&bytes)[kEntryHeaderSize]);
};

// Little-endian field access shared by the header codecs.
inline uint32_t LoadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t LoadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void StoreLE32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void StoreLE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace sp
