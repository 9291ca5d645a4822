#pragma once
// The headers of a PE32 or PE32+ image: where the NT headers, the optional header, the data directories
// and the section table lie, and the section table itself. Parsing checks every offset against the file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sp::pe {

// Indices into the optional header's data directories.
enum DataDirectoryIndex : uint32_t {
    kDirResource = 2,
    kDirSecurity = 4,
    kDirBaseReloc = 5,
};

struct DataDirectory {
    uint32_t rva = 0;
    uint32_t size = 0;
};

struct SectionHeader {
    std::array<uint8_t, 8> name{};
    uint32_t virtualSize = 0;
    uint32_t virtualAddress = 0;
    uint32_t sizeOfRawData = 0;
    uint32_t pointerToRawData = 0;
    uint32_t characteristics = 0;

    std::string Name() const;  // up to the first NUL
    // Bytes of the section present in the file and mapped into memory.
    uint32_t FileBackedSize() const;
};

// Offsets of the fields the resource reader and writer use, and the values read from them.
struct PeHeaders {
    static constexpr uint32_t kSectionHeaderSize = 40;
    static constexpr uint32_t kFileHeaderSize = 20;

    uint32_t ntOffset = 0;              // "PE\0\0"
    uint32_t fileHeaderOffset = 0;      // IMAGE_FILE_HEADER
    uint32_t optionalOffset = 0;        // IMAGE_OPTIONAL_HEADER(32|64)
    uint32_t sectionTableOffset = 0;
    bool is64 = false;                  // PE32+ rather than PE32
    uint32_t fileAlignment = 0;
    uint32_t sectionAlignment = 0;
    uint32_t sizeOfHeaders = 0;
    uint32_t dataDirectoryOffset = 0;
    uint32_t dataDirectoryCount = 0;
    std::vector<SectionHeader> sections;

    // Field offsets inside the file (the same in PE32 and PE32+).
    uint32_t NumberOfSectionsOffset() const { return fileHeaderOffset + 2; }
    uint32_t PointerToSymbolTableOffset() const { return fileHeaderOffset + 8; }
    uint32_t SizeOfInitializedDataOffset() const { return optionalOffset + 8; }
    uint32_t SizeOfImageOffset() const { return optionalOffset + 56; }
    uint32_t CheckSumOffset() const { return optionalOffset + 64; }
    uint32_t DataDirectoryOffset(uint32_t index) const { return dataDirectoryOffset + 8 * index; }
    uint32_t SectionHeaderOffset(uint32_t index) const { return sectionTableOffset + kSectionHeaderSize * index; }
};

// Quick test whether bytes begin like a PE image ("MZ", a valid e_lfanew, "PE\0\0"); raises nothing.
bool LooksLikePeImage(const std::vector<uint8_t>& image);

// Parses the headers and the section table; raises EPeFormatError for foreign or damaged bytes.
PeHeaders ParsePeHeaders(const std::vector<uint8_t>& image);

// The data directory at index, or an empty one if the header holds fewer directories.
DataDirectory ReadDataDirectory(const std::vector<uint8_t>& image, const PeHeaders& headers, uint32_t index);

// The section whose file-backed bytes hold [rva, rva + size), if any.
const SectionHeader* SectionHolding(const PeHeaders& headers, uint64_t rva, uint64_t size);

// File offset of [rva, rva + size), checked to lie inside one section and inside the file.
uint64_t RvaToFileOffset(const std::vector<uint8_t>& image, const PeHeaders& headers, uint64_t rva, uint64_t size,
                         const char* what);

}  // namespace sp::pe
