/*
 * Locates the resource directory in an image's file bytes and decodes its tables, names and data
 * entries on request. Open fixes the root's file offset and the number of readable bytes from
 * there; Require, U16 and U32 hold directory reads inside that window. ReadData works outside it,
 * since data entries hold RVAs that are resolved through the section headers. The reader keeps a
 * reference to the image, which must outlive it.
 */
#include "pe/ResourceDirectory.h"

#include <string>

#include "pe/PeBytes.h"

namespace sp::pe {
namespace {

// In an entry's first field this bit marks a name string instead of an ID, in its second a
// subdirectory instead of a data entry.
constexpr uint32_t kHighBit = 0x80000000u;
constexpr uint32_t kTableHeaderSize = 16;
constexpr uint32_t kEntrySize = 8;
constexpr uint32_t kDataEntrySize = 16;

}  // namespace

std::optional<ResourceDirectoryReader> ResourceDirectoryReader::Open(const std::vector<uint8_t>& image) {
    PeHeaders headers = ParsePeHeaders(image);
    DataDirectory directory = ReadDataDirectory(image, headers, kDirResource);
    if (directory.rva == 0 || directory.size == 0) return std::nullopt;
    const SectionHeader* section = SectionHolding(headers, directory.rva, kTableHeaderSize);
    if (section == nullptr) throw EPeFormatError("PE image damaged: resource directory lies outside every section");
    // The root keeps its distance from the section start: with the section at RVA 0x3000, its raw
    // data at 0x1800 and the directory at RVA 0x3010, rootOffset is 0x1810.
    uint64_t rootOffset = uint64_t{section->pointerToRawData} + (directory.rva - section->virtualAddress);
    uint64_t limit = section->FileBackedSize() - (directory.rva - section->virtualAddress);
    // Must come before limit is cut below: with rootOffset past the end of the image, the
    // subtraction there would wrap to a huge value.
    RequireRange(image, rootOffset, kTableHeaderSize, "resource directory");
    // A section may claim more raw bytes than the file holds; only what is present can be read.
    limit = std::min<uint64_t>(limit, image.size() - rootOffset);
    return ResourceDirectoryReader(image, std::move(headers), rootOffset, limit);
}

void ResourceDirectoryReader::Require(uint64_t offset, uint64_t size, const char* what) const {
    if (!RangeInside(offset, size, limit_)) {
        throw EPeFormatError(std::string("PE image damaged: ") + what + " lies outside the resource section");
    }
}

uint16_t ResourceDirectoryReader::U16(uint64_t offset, const char* what) const {
    Require(offset, 2, what);
    return ReadU16(image_, rootOffset_ + offset, what);
}

uint32_t ResourceDirectoryReader::U32(uint64_t offset, const char* what) const {
    Require(offset, 4, what);
    return ReadU32(image_, rootOffset_ + offset, what);
}

ResourceName ResourceDirectoryReader::ReadName(uint32_t rawName) const {
    if ((rawName & kHighBit) == 0) {
        if (rawName > 0xFFFF) throw EPeFormatError("PE image damaged: resource ID out of range");
        return ResourceName(static_cast<uint16_t>(rawName));
    }
    // For rawName 0x80000120 the length is read at 0x120 and the text from 0x122 on; the length
    // counts code units, not bytes.
    uint32_t offset = rawName & ~kHighBit;
    uint16_t length = U16(offset, "resource name");
    Require(uint64_t{offset} + 2, uint64_t{length} * 2, "resource name");
    std::u16string name(length, u'\0');
    for (uint32_t i = 0; i < length; ++i) name[i] = static_cast<char16_t>(U16(uint64_t{offset} + 2 + 2 * i, "resource name"));
    return ResourceName(std::move(name));
}

std::vector<ResourceDirectoryEntry> ResourceDirectoryReader::ReadTable(uint32_t offset) const {
    Require(offset, kTableHeaderSize, "resource directory table");
    // Named entries are counted at +12, numeric ones at +14; two 16-bit counts can add up to
    // 131070, hence the 32-bit sum.
    uint32_t count = uint32_t{U16(uint64_t{offset} + 12, "resource directory table")} +
                     U16(uint64_t{offset} + 14, "resource directory table");
    uint64_t first = uint64_t{offset} + kTableHeaderSize;
    // Checked before reserve, so a false count cannot ask for more entries than the window holds.
    Require(first, uint64_t{count} * kEntrySize, "resource directory entries");
    std::vector<ResourceDirectoryEntry> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t at = first + uint64_t{i} * kEntrySize;
        uint32_t target = U32(at + 4, "resource directory entries");
        entries.push_back({ReadName(U32(at, "resource directory entries")), (target & kHighBit) != 0, target & ~kHighBit});
    }
    return entries;
}

ResourceDataEntry ResourceDirectoryReader::ReadDataEntry(uint32_t offset) const {
    Require(offset, kDataEntrySize, "resource data entry");
    return {U32(offset, "resource data entry"), U32(uint64_t{offset} + 4, "resource data entry"),
            U32(uint64_t{offset} + 8, "resource data entry")};
}

std::vector<uint8_t> ResourceDirectoryReader::ReadData(const ResourceDataEntry& entry) const {
    // An empty resource is accepted without looking at its RVA.
    if (entry.size == 0) return {};
    uint64_t offset = RvaToFileOffset(image_, headers_, entry.rva, entry.size, "resource data");
    return std::vector<uint8_t>(image_.begin() + offset, image_.begin() + offset + entry.size);
}

}  // namespace sp::pe
