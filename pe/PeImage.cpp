/*
 * ParsePeHeaders walks the image from the DOS header to the NT headers, the optional header and
 * the section table, each found from the one before and checked before it is used. The resulting
 * PeHeaders holds offsets and copied values, so it does not follow later edits to the bytes. The
 * lookup functions work from that result: SectionHolding finds the section for an address, and
 * RvaToFileOffset turns the address into a position in the file.
 */
#include "pe/PeImage.h"

#include <algorithm>

#include "pe/PeBytes.h"

namespace sp::pe {
namespace {

constexpr uint16_t kDosMagic = 0x5A4D;          // "MZ"
constexpr uint32_t kNtSignature = 0x00004550;   // "PE\0\0"
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kLfanewOffset = 0x3C;
// Size of the optional header's fixed part before the data directories.
constexpr uint32_t kPe32FixedSize = 96;
// PE32+ needs 16 bytes more because its four stack and heap sizes are 8 bytes wide instead of 4.
constexpr uint32_t kPe32PlusFixedSize = 112;
constexpr uint32_t kMaxDataDirectories = 16;

SectionHeader ReadSectionHeader(const std::vector<uint8_t>& image, uint32_t offset) {
    // The whole entry is checked at once because the copy of the name below has no bounds check of
    // its own.
    RequireRange(image, offset, PeHeaders::kSectionHeaderSize, "section table");
    SectionHeader section;
    std::copy_n(image.begin() + offset, 8, section.name.begin());
    section.virtualSize = ReadU32(image, offset + 8, "section table");
    section.virtualAddress = ReadU32(image, offset + 12, "section table");
    section.sizeOfRawData = ReadU32(image, offset + 16, "section table");
    section.pointerToRawData = ReadU32(image, offset + 20, "section table");
    section.characteristics = ReadU32(image, offset + 36, "section table");
    return section;
}

}  // namespace

std::string SectionHeader::Name() const {
    // A name that fills all eight bytes has no NUL; find then returns the end and the full name is
    // used.
    auto end = std::find(name.begin(), name.end(), uint8_t{0});
    return std::string(name.begin(), end);
}

uint32_t SectionHeader::FileBackedSize() const {
    // Raw data beyond the virtual size is file padding, and virtual size beyond the raw data is
    // zero-filled in memory, so the smaller one counts: 0x1234 virtual and 0x1400 raw give 0x1234.
    // A virtual size of 0 means the raw size.
    return virtualSize != 0 ? std::min(virtualSize, sizeOfRawData) : sizeOfRawData;
}

bool LooksLikePeImage(const std::vector<uint8_t>& image) {
    // Testing the length ahead of the reads keeps ReadU16 and ReadU32 from throwing on short
    // input.
    if (!RangeInside(0, kLfanewOffset + 4, image.size())) return false;
    if (ReadU16(image, 0, "DOS header") != kDosMagic) return false;
    uint32_t ntOffset = ReadU32(image, kLfanewOffset, "DOS header");
    return RangeInside(ntOffset, 4, image.size()) && ReadU32(image, ntOffset, "NT headers") == kNtSignature;
}

PeHeaders ParsePeHeaders(const std::vector<uint8_t>& image) {
    if (!LooksLikePeImage(image)) throw EPeFormatError("Not a PE image: no MZ and PE signatures");
    PeHeaders headers;
    headers.ntOffset = ReadU32(image, kLfanewOffset, "DOS header");
    headers.fileHeaderOffset = headers.ntOffset + 4;
    uint16_t sectionCount = ReadU16(image, headers.fileHeaderOffset + 2, "file header");
    uint16_t optionalSize = ReadU16(image, headers.fileHeaderOffset + 16, "file header");
    headers.optionalOffset = headers.fileHeaderOffset + PeHeaders::kFileHeaderSize;
    RequireRange(image, headers.optionalOffset, optionalSize, "optional header");

    uint16_t magic = ReadU16(image, headers.optionalOffset, "optional header");
    if (magic != kPe32Magic && magic != kPe32PlusMagic) {
        throw EPeFormatError("Not a PE32 or PE32+ image: unknown optional header magic");
    }
    headers.is64 = magic == kPe32PlusMagic;
    uint32_t fixedSize = headers.is64 ? kPe32PlusFixedSize : kPe32FixedSize;
    // This must come before the subtraction optionalSize - fixedSize below, which is unsigned and
    // would wrap for a short header.
    if (optionalSize < fixedSize) throw EPeFormatError("PE image damaged: optional header too small");

    // The wider image base of PE32+ takes the place of a PE32-only field, so offsets 32, 36, 60
    // and 64 hold the same fields in both formats.
    headers.sectionAlignment = ReadU32(image, headers.optionalOffset + 32, "optional header");
    headers.fileAlignment = ReadU32(image, headers.optionalOffset + 36, "optional header");
    headers.sizeOfHeaders = ReadU32(image, headers.optionalOffset + 60, "optional header");
    // The directory count is the last field of the fixed part, at offset 92 in PE32 and 108 in
    // PE32+.
    uint32_t directoryCount = ReadU32(image, headers.optionalOffset + fixedSize - 4, "optional header");
    headers.dataDirectoryOffset = headers.optionalOffset + fixedSize;
    // Only the directories that fit into the declared optional header count.
    headers.dataDirectoryCount =
        std::min({directoryCount, kMaxDataDirectories, static_cast<uint32_t>((optionalSize - fixedSize) / 8)});

    // The table follows the declared size of the optional header, not the last directory counted.
    headers.sectionTableOffset = headers.optionalOffset + optionalSize;
    // The count is checked against the file in 64 bits before memory is reserved for it.
    RequireRange(image, headers.sectionTableOffset, uint64_t{sectionCount} * PeHeaders::kSectionHeaderSize,
                 "section table");
    headers.sections.reserve(sectionCount);
    for (uint32_t i = 0; i < sectionCount; ++i) {
        headers.sections.push_back(ReadSectionHeader(image, headers.SectionHeaderOffset(i)));
    }
    return headers;
}

DataDirectory ReadDataDirectory(const std::vector<uint8_t>& image, const PeHeaders& headers, uint32_t index) {
    if (index >= headers.dataDirectoryCount) return {};
    uint32_t offset = headers.DataDirectoryOffset(index);
    return {ReadU32(image, offset, "data directory"), ReadU32(image, offset + 4, "data directory")};
}

const SectionHeader* SectionHolding(const PeHeaders& headers, uint64_t rva, uint64_t size) {
    for (const SectionHeader& section : headers.sections) {
        uint64_t start = section.virtualAddress;
        // The comparison comes first because rva - start would wrap for an address below the
        // section. The returned pointer refers into headers.sections and lasts only as long as
        // that vector is unchanged.
        if (rva >= start && RangeInside(rva - start, size, section.FileBackedSize())) return &section;
    }
    return nullptr;
}

uint64_t RvaToFileOffset(const std::vector<uint8_t>& image, const PeHeaders& headers, uint64_t rva, uint64_t size,
                         const char* what) {
    const SectionHeader* section = SectionHolding(headers, rva, size);
    if (section == nullptr) {
        throw EPeFormatError(std::string("PE image damaged: ") + what + " lies outside every section");
    }
    // For a section at 0x2000 with raw data at 0x400, RVA 0x2010 gives file offset 0x410.
    uint64_t offset = uint64_t{section->pointerToRawData} + (rva - section->virtualAddress);
    // SectionHolding compares sizes only, so the section's raw pointer may still lead past the end
    // of the file.
    RequireRange(image, offset, size, what);
    return offset;
}

}  // namespace sp::pe
