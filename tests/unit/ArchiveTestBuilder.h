#pragma once
// Building small archives for the reader's tests: entries through the archive writer, then header fields
// patched by hand where a test needs a damaged or unusual archive.
#include <functional>
#include <string>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "archive/ArchiveWriter.h"

namespace sp::test {

inline constexpr uint32_t kEntryDate = 0x2B6E5C21;  // 2001-11-14 11:33:02

class ArchiveBuilder {
public:
    explicit ArchiveBuilder(std::string methodId = "NON", int32_t key = 0) : writer_(out_, methodId, key) {}

    ArchiveBuilder& Add(const std::string& name, const std::string& contents, int16_t attributes = 0x20,
                        uint32_t dosDateTime = kEntryDate) {
        MemoryStream source(std::vector<uint8_t>(contents.begin(), contents.end()));
        writer_.Add({name, &source, static_cast<int32_t>(contents.size()), dosDateTime, attributes});
        return *this;
    }
    std::vector<uint8_t> Bytes() {
        writer_.Finish();
        return out_.Bytes();
    }

private:
    MemoryStream out_;
    ArchiveWriter writer_;
};

// Offset of the header of entry `index` in a well-formed archive.
inline size_t EntryOffset(const std::vector<uint8_t>& archive, size_t index) {
    size_t at = kArchiveHeaderSize;
    for (size_t i = 0; i < index; ++i) {
        uint8_t raw[kEntryHeaderSize];
        std::copy(archive.begin() + static_cast<std::ptrdiff_t>(at),
                  archive.begin() + static_cast<std::ptrdiff_t>(at + kEntryHeaderSize), raw);
        const EntryHeader entry = EntryHeader::Decode(raw);
        at += kEntryHeaderSize + static_cast<size_t>(entry.NameLength) + static_cast<size_t>(entry.StoredSize);
    }
    return at;
}

// Changes fields of one entry header in place.
inline void PatchEntry(std::vector<uint8_t>& archive, size_t index, const std::function<void(EntryHeader&)>& change) {
    const size_t at = EntryOffset(archive, index);
    uint8_t raw[kEntryHeaderSize];
    std::copy(archive.begin() + static_cast<std::ptrdiff_t>(at),
              archive.begin() + static_cast<std::ptrdiff_t>(at + kEntryHeaderSize), raw);
    EntryHeader entry = EntryHeader::Decode(raw);
    change(entry);
    const auto bytes = entry.Encode();
    std::copy(bytes.begin(), bytes.end(), archive.begin() + static_cast<std::ptrdiff_t>(at));
}

inline void PatchTotal(std::vector<uint8_t>& archive, int32_t total) {
    StoreLE32(&archive[8], static_cast<uint32_t>(total));
}

inline uint32_t ByteSum(const std::string& text) {
    uint32_t sum = 0;
    for (unsigned char c : text) sum += c;
    return sum;
}

}  // namespace sp::test
