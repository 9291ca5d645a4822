/*
 * ReplaceResourceSection leaves its input alone and returns a new image. It checks the headers,
 * picks a Placement, makes sure the section table has room, and only then builds the section,
 * which needs its final virtual address. An old resource section that comes last in memory and in
 * the file is overwritten; otherwise a new one is appended and the old one stays under another
 * name. The headers keep their positions, so offsets parsed from the input also serve to patch the
 * output, and the checksum is computed last because it covers those patches.
 */
#include "pe/PeImageRewriter.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "pe/PeBytes.h"
#include "pe/PeChecksum.h"
#include "pe/PeErrors.h"
#include "pe/PeImage.h"
#include "pe/ResourceSectionBuilder.h"

namespace sp::pe {
namespace {

constexpr uint32_t kInitializedData = 0x00000040;
constexpr uint32_t kMemRead = 0x40000000;
constexpr char kResourceSectionName[] = ".rsrc";
// The name a resource section keeps when a new one takes its place at the end of the image.
constexpr char kRetiredSectionName[] = ".oldrsrc";

bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

uint64_t VirtualEnd(const SectionHeader& section) {
    // A virtual size of 0 means the raw size, and the 64-bit sum cannot wrap for sections near 4
    // GB.
    return uint64_t{section.virtualAddress} + (section.virtualSize != 0 ? section.virtualSize : section.sizeOfRawData);
}

uint64_t RawEnd(const SectionHeader& section) {
    // A section without raw data ends at 0, so whatever its raw pointer holds cannot move the end
    // of the section data.
    return section.sizeOfRawData == 0 ? 0 : uint64_t{section.pointerToRawData} + section.sizeOfRawData;
}

void CheckRewritable(const std::vector<uint8_t>& image, const PeHeaders& headers) {
    // AlignUp masks with alignment - 1, which rounds correctly only for powers of two; an
    // alignment of 0 would turn any value into 0.
    if (!IsPowerOfTwo(headers.fileAlignment) || !IsPowerOfTwo(headers.sectionAlignment) ||
        headers.sectionAlignment < headers.fileAlignment) {
        throw EPeUnsupportedImage("PE image has unusual section or file alignment");
    }
    // The resource directory has index 2, so the header must hold at least three directories.
    if (headers.dataDirectoryCount <= kDirResource) {
        throw EPeUnsupportedImage("PE image has no resource data directory");
    }
    DataDirectory security = ReadDataDirectory(image, headers, kDirSecurity);
    if (security.rva != 0 || security.size != 0) {
        throw EPeUnsupportedImage("PE image is signed; rewriting it would break the signature");
    }
    // Together with the raw data check below, this keeps oldRawEnd within the file, which the
    // copies in ReplaceResourceSection rely on.
    if (headers.sizeOfHeaders > image.size()) throw EPeFormatError("PE image damaged: headers larger than the file");
    for (const SectionHeader& section : headers.sections) {
        if (!RangeInside(section.pointerToRawData, section.sizeOfRawData, image.size())) {
            throw EPeFormatError("PE image damaged: raw data of section " + section.Name() + " lies outside the file");
        }
    }
    // Each section must start at or after the end of the one before it. PlaceResourceSection
    // depends on this order when it takes the last table entry for the last section in memory.
    for (size_t i = 1; i < headers.sections.size(); ++i) {
        if (headers.sections[i].virtualAddress < VirtualEnd(headers.sections[i - 1])) {
            throw EPeFormatError("PE image damaged: sections overlap or are out of order");
        }
    }
}

// Where the resource section goes and what it replaces.
struct Placement {
    size_t index = 0;            // its entry in the section table
    bool appended = false;       // a new entry after the others
    std::optional<size_t> retired;  // the old resource section left in place
    uint32_t virtualAddress = 0;
    uint64_t rawPointer = 0;     // where its raw data begins
    uint64_t oldRawEnd = 0;      // where the bytes that follow the sections began in the old image
    uint32_t oldRawSize = 0;     // raw bytes the replaced section had (0 when appended)
};

std::optional<size_t> OldResourceSection(const std::vector<uint8_t>& image, const PeHeaders& headers) {
    DataDirectory directory = ReadDataDirectory(image, headers, kDirResource);
    if (directory.rva == 0) return std::nullopt;
    for (size_t i = 0; i < headers.sections.size(); ++i) {
        const SectionHeader& section = headers.sections[i];
        // Both name and address must match. If the resources sit inside a section with another
        // name or start, that section may hold other data too, so it is not treated as
        // replaceable.
        if (section.Name() == kResourceSectionName && section.virtualAddress == directory.rva) return i;
    }
    return std::nullopt;
}

uint64_t EndOfSectionData(const PeHeaders& headers) {
    // Starting from the headers gives a usable end even when no section has raw data.
    uint64_t end = headers.sizeOfHeaders;
    for (const SectionHeader& section : headers.sections) end = std::max(end, RawEnd(section));
    return end;
}

Placement PlaceResourceSection(const std::vector<uint8_t>& image, const PeHeaders& headers) {
    Placement placement;
    placement.oldRawEnd = EndOfSectionData(headers);
    std::optional<size_t> old = OldResourceSection(image, headers);
    // Overwriting in place is possible only when nothing follows the section: a later section in
    // memory would block its growth, and later raw data in the file would be overwritten.
    bool lastInMemory = old && *old + 1 == headers.sections.size();
    bool lastInFile = old && (headers.sections[*old].sizeOfRawData == 0 ||
                              RawEnd(headers.sections[*old]) == placement.oldRawEnd);
    if (lastInMemory && lastInFile) {
        const SectionHeader& section = headers.sections[*old];
        placement.index = *old;
        placement.virtualAddress = section.virtualAddress;
        placement.oldRawSize = section.sizeOfRawData;
        // An old section without raw data has no start to reuse, so the new data goes to the next
        // aligned position after the existing data.
        placement.rawPointer = section.sizeOfRawData != 0 ? section.pointerToRawData
                                                          : AlignUp(placement.oldRawEnd, headers.fileAlignment);
        if (section.sizeOfRawData != 0) placement.oldRawEnd = RawEnd(section);
        return placement;
    }
    uint64_t virtualEnd = headers.sizeOfHeaders;
    for (const SectionHeader& section : headers.sections) virtualEnd = std::max(virtualEnd, VirtualEnd(section));
    // The new section starts at the first aligned address after the others: an end of 0x5234 with
    // alignment 0x1000 gives 0x6000.
    uint64_t address = AlignUp(virtualEnd, headers.sectionAlignment);
    if (address > 0xFFFFFFFFu) throw EPeUnsupportedImage("PE image has no address space left for resources");
    placement.index = headers.sections.size();
    placement.appended = true;
    // The old section keeps its table entry, address and bytes, so the sections after it do not
    // move; this is empty when no old section was found.
    placement.retired = old;
    placement.virtualAddress = static_cast<uint32_t>(address);
    placement.rawPointer = AlignUp(placement.oldRawEnd, headers.fileAlignment);
    return placement;
}

// The section table the new image needs (one entry more when the resource section is appended) must end
// within the headers, before any section's raw data (the new resource section's included) and, for an
// added entry, before the first section in memory, over bytes that are all zero. Refused before anything
// is written.
void RequireRoomForSectionTable(const std::vector<uint8_t>& image, const PeHeaders& headers,
                                const Placement& placement) {
    const size_t count = headers.sections.size() + (placement.appended ? 1 : 0);
    // For example, a table at 0x178 with five entries of 40 bytes ends at 0x240.
    const uint64_t end = uint64_t{headers.sectionTableOffset} + uint64_t{PeHeaders::kSectionHeaderSize} * count;
    uint64_t limit = std::min<uint64_t>(headers.sizeOfHeaders, placement.rawPointer);
    for (const SectionHeader& section : headers.sections) {
        // The raw pointer of a section without raw data marks no bytes in the file, so it sets no
        // limit.
        if (section.sizeOfRawData != 0) limit = std::min<uint64_t>(limit, section.pointerToRawData);
        if (placement.appended) limit = std::min<uint64_t>(limit, section.virtualAddress);
    }
    if (end > limit || end > image.size()) throw EPeUnsupportedImage("PE image has no room for its section headers");
    // A reused entry already belongs to the table, so only an added one needs free bytes after it.
    if (!placement.appended) return;
    const uint64_t start = headers.SectionHeaderOffset(static_cast<uint32_t>(headers.sections.size()));
    if (std::any_of(image.begin() + static_cast<ptrdiff_t>(start), image.begin() + static_cast<ptrdiff_t>(end),
                    [](uint8_t b) { return b != 0; })) {
        throw EPeUnsupportedImage("PE image has no room for another section header");
    }
}

void WriteSectionHeader(std::vector<uint8_t>& out, const PeHeaders& headers, const Placement& placement,
                        uint32_t virtualSize, uint32_t rawSize) {
    uint64_t at = headers.SectionHeaderOffset(static_cast<uint32_t>(placement.index));
    // A reused entry keeps its name, its characteristics and the fields not written below; only an
    // appended one is built from zeros.
    if (placement.appended) {
        std::fill_n(out.begin() + static_cast<ptrdiff_t>(at), PeHeaders::kSectionHeaderSize, uint8_t{0});
        // The terminating NUL is left out of the copy; the zeros just filled in pad the name to
        // eight bytes.
        std::memcpy(out.data() + at, kResourceSectionName, sizeof kResourceSectionName - 1);
        PutU32(out, at + 36, kInitializedData | kMemRead);
    }
    PutU32(out, at + 8, virtualSize);
    PutU32(out, at + 12, placement.virtualAddress);
    PutU32(out, at + 16, rawSize);
    PutU32(out, at + 20, rawSize != 0 ? static_cast<uint32_t>(placement.rawPointer) : 0);
    if (placement.retired) {
        uint64_t retired = headers.SectionHeaderOffset(static_cast<uint32_t>(*placement.retired));
        // The retired name is exactly eight characters long and fills the field without a NUL.
        std::memcpy(out.data() + retired, kRetiredSectionName, 8);
    }
}

// The sizes come from the output, not from headers, which still describes the old sections;
// WriteSectionHeader must therefore have run first.
uint32_t SizeOfImage(const std::vector<uint8_t>& out, const PeHeaders& headers, size_t sectionCount) {
    uint64_t end = AlignUp(headers.sizeOfHeaders, headers.sectionAlignment);
    for (size_t i = 0; i < sectionCount; ++i) {
        uint64_t at = headers.SectionHeaderOffset(static_cast<uint32_t>(i));
        uint32_t virtualSize = ReadU32(out, at + 8, "section table");
        uint32_t rawSize = ReadU32(out, at + 16, "section table");
        uint64_t sectionEnd = uint64_t{ReadU32(out, at + 12, "section table")} + (virtualSize != 0 ? virtualSize : rawSize);
        // A section at 0x3000 with virtual size 0x1A10 ends at 0x4A10, which alignment 0x1000
        // rounds up to 0x5000.
        end = std::max(end, AlignUp(sectionEnd, headers.sectionAlignment));
    }
    if (end > 0xFFFFFFFFu) throw EPeUnsupportedImage("PE image would exceed 4 GB in memory");
    return static_cast<uint32_t>(end);
}

void UpdateOptionalHeader(std::vector<uint8_t>& out, const PeHeaders& headers, const Placement& placement,
                          uint32_t virtualSize, uint32_t rawSize) {
    size_t sectionCount = headers.sections.size() + (placement.appended ? 1 : 0);
    if (placement.appended) PutU16(out, headers.NumberOfSectionsOffset(), static_cast<uint16_t>(sectionCount));
    PutU32(out, headers.SizeOfImageOffset(), SizeOfImage(out, headers, sectionCount));
    // The total changes by the difference in raw size: 0x2000 with an old section of 0x600 and a
    // new one of 0x800 becomes 0x2200. Signed arithmetic lets a header total below the old size go
    // negative and be clamped to 0 instead of wrapping.
    int64_t initialized = int64_t{ReadU32(out, headers.SizeOfInitializedDataOffset(), "optional header")} +
                          int64_t{rawSize} - int64_t{placement.oldRawSize};
    PutU32(out, headers.SizeOfInitializedDataOffset(),
           static_cast<uint32_t>(std::clamp<int64_t>(initialized, 0, 0xFFFFFFFF)));
    PutU32(out, headers.DataDirectoryOffset(kDirResource), placement.virtualAddress);
    // The directory records the section's unpadded length, not its size rounded up in the file.
    PutU32(out, headers.DataDirectoryOffset(kDirResource) + 4, virtualSize);
}

// A COFF symbol table after the sections moves with the rest of the trailing bytes.
void MoveSymbolTablePointer(std::vector<uint8_t>& out, const PeHeaders& headers, const Placement& placement,
                            uint64_t newRawEnd) {
    uint32_t pointer = ReadU32(out, headers.PointerToSymbolTableOffset(), "file header");
    // Zero means there is no symbol table, and a table below the old end lies in bytes that are
    // not shifted.
    if (pointer == 0 || pointer < placement.oldRawEnd) return;
    // The distance from the end of the section data is kept: pointer 0x2410 with old end 0x2400
    // and new end 0x2C00 becomes 0x2C10.
    uint64_t moved = pointer - placement.oldRawEnd + newRawEnd;
    if (moved > 0xFFFFFFFFu) throw EPeUnsupportedImage("PE image would exceed 4 GB");
    PutU32(out, headers.PointerToSymbolTableOffset(), static_cast<uint32_t>(moved));
}

}  // namespace

std::vector<uint8_t> ReplaceResourceSection(const std::vector<uint8_t>& image, const std::vector<PeResource>& resources) {
    PeHeaders headers = ParsePeHeaders(image);
    CheckRewritable(image, headers);
    Placement placement = PlaceResourceSection(image, headers);
    RequireRoomForSectionTable(image, headers, placement);
    std::vector<uint8_t> section = BuildResourceSection(resources, placement.virtualAddress);
    // Raw data is padded to the file alignment: 0x4D0 bytes with alignment 0x200 take up 0x600.
    uint64_t rawSize = AlignUp(section.size(), headers.fileAlignment);
    uint64_t newRawEnd = placement.rawPointer + rawSize;
    // These are bytes after the last raw data, such as an appended payload or a symbol table; they
    // are carried over unchanged.
    uint64_t trailing = image.size() > placement.oldRawEnd ? image.size() - placement.oldRawEnd : 0;
    // This limit is what lets the raw pointer and raw size be narrowed to 32 bits further down.
    if (newRawEnd + trailing > 0xFFFFFFFFu) throw EPeUnsupportedImage("PE image would exceed 4 GB");

    // Everything before the section's raw data, the section, then whatever followed the old sections.
    std::vector<uint8_t> out(image.begin(), image.begin() + static_cast<ptrdiff_t>(std::min<uint64_t>(
                                                             placement.rawPointer, placement.oldRawEnd)));
    // When the section is appended, this fills the gap up to the aligned start with zeros. When
    // old raw data is replaced, the copy above already stopped at its start, which drops the old
    // contents.
    out.resize(placement.rawPointer, 0);
    out.insert(out.end(), section.begin(), section.end());
    out.resize(newRawEnd, 0);
    out.insert(out.end(), image.begin() + static_cast<ptrdiff_t>(image.size() - trailing), image.end());

    uint32_t virtualSize = static_cast<uint32_t>(section.size());
    // This precedes UpdateOptionalHeader because SizeOfImage reads the new section's entry back
    // from the output.
    WriteSectionHeader(out, headers, placement, virtualSize, static_cast<uint32_t>(rawSize));
    UpdateOptionalHeader(out, headers, placement, virtualSize, static_cast<uint32_t>(rawSize));
    MoveSymbolTablePointer(out, headers, placement, newRawEnd);
    UpdatePeChecksum(out);
    return out;
}

}  // namespace sp::pe
