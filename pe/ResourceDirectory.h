#pragma once
// Checked reading of the resource directory of an image: directory tables, their entries, name strings
// and data entries. Offsets inside the directory are relative to its root; data entries hold RVAs.
#include <cstdint>
#include <optional>
#include <vector>

#include "pe/PeImage.h"
#include "pe/ResourceName.h"

namespace sp::pe {

struct ResourceDirectoryEntry {
    ResourceName name;
    bool isDirectory = false;
    uint32_t target = 0;  // offset of the subdirectory or of the data entry, relative to the root
};

struct ResourceDataEntry {
    uint32_t rva = 0;
    uint32_t size = 0;
    uint32_t codePage = 0;
};

class ResourceDirectoryReader {
public:
    // Locates the resource directory; nullopt when the image has none.
    static std::optional<ResourceDirectoryReader> Open(const std::vector<uint8_t>& image);

    // The entries of the directory table at offset (0 is the root), named ones first.
    std::vector<ResourceDirectoryEntry> ReadTable(uint32_t offset) const;
    ResourceDataEntry ReadDataEntry(uint32_t offset) const;
    // The bytes a data entry describes.
    std::vector<uint8_t> ReadData(const ResourceDataEntry& entry) const;

private:
    ResourceDirectoryReader(const std::vector<uint8_t>& image, PeHeaders headers, uint64_t rootOffset, uint64_t limit)
        : image_(image), headers_(std::move(headers)), rootOffset_(rootOffset), limit_(limit) {}

    void Require(uint64_t offset, uint64_t size, const char* what) const;
    uint16_t U16(uint64_t offset, const char* what) const;
    uint32_t U32(uint64_t offset, const char* what) const;
    ResourceName ReadName(uint32_t rawName) const;

    const std::vector<uint8_t>& image_;
    PeHeaders headers_;
    uint64_t rootOffset_;  // file offset of the root table
    uint64_t limit_;       // bytes of the directory's section from the root on
};

}  // namespace sp::pe
