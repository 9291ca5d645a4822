/*
 * Turns the three-level resource directory of an image (type, name, language) into plain results.
 * FindPeResource descends one path and returns the data of the first language; ReadPeResources
 * walks the whole tree and returns every leaf. Both read through ResourceDirectoryReader, which
 * checks bounds, while the code here checks the tree's shape: the upper two levels must lead to
 * directories, the third to data entries.
 */
#include "pe/PeResources.h"

#include <set>

#include "pe/PeErrors.h"
#include "pe/ResourceDirectory.h"

namespace sp {
namespace {

using pe::ResourceDirectoryEntry;
using pe::ResourceDirectoryReader;
using pe::ResourceName;

// Returns a copy of the first matching entry, so the result outlives a table passed as a
// temporary.
std::optional<ResourceDirectoryEntry> FindEntry(const std::vector<ResourceDirectoryEntry>& entries,
                                                const ResourceName& key) {
    for (const ResourceDirectoryEntry& entry : entries) {
        if (entry.name.Matches(key)) return entry;
    }
    return std::nullopt;
}

void RequireDirectory(const ResourceDirectoryEntry& entry, const char* level) {
    if (!entry.isDirectory) {
        throw EPeFormatError(std::string("PE image damaged: resource ") + level + " entry is not a directory");
    }
}

void RequireData(const ResourceDirectoryEntry& entry) {
    if (entry.isDirectory) throw EPeFormatError("PE image damaged: resource language entry is a directory");
}

// Walks the three levels once, refusing tables or data entries reached twice, so that a crafted directory
// can neither loop nor multiply its size.
class ResourceTreeWalker {
public:
    explicit ResourceTreeWalker(const ResourceDirectoryReader& reader, size_t imageSize)
        : reader_(reader), budget_(imageSize) {}

    // Goes depth first from the root at offset 0, so the result follows directory order.
    std::vector<pe::PeResource> Walk() {
        std::vector<pe::PeResource> resources;
        for (const ResourceDirectoryEntry& type : Table(0)) {
            RequireDirectory(type, "type");
            for (const ResourceDirectoryEntry& name : Table(type.target)) {
                RequireDirectory(name, "name");
                for (const ResourceDirectoryEntry& language : Table(name.target)) {
                    RequireData(language);
                    resources.push_back(Leaf(type.name, name.name, language));
                }
            }
        }
        return resources;
    }

private:
    std::vector<ResourceDirectoryEntry> Table(uint32_t offset) {
        Visit(offset);
        return reader_.ReadTable(offset);
    }

    pe::PeResource Leaf(const ResourceName& type, const ResourceName& name, const ResourceDirectoryEntry& language) {
        if (!language.name.IsId()) throw EPeFormatError("PE image damaged: resource language is not numeric");
        // Data entries share visited_ with the tables, so an offset already read as a table is
        // refused here too.
        Visit(language.target);
        pe::ResourceDataEntry entry = reader_.ReadDataEntry(language.target);
        // Separate data entries may still describe the same bytes, and the budget caps the copies:
        // in a 1000-byte image a first leaf of 600 bytes leaves 400, so a second of 600 throws.
        // Comparing before subtracting keeps budget_ from wrapping.
        if (entry.size > budget_) throw EPeFormatError("PE image damaged: resource data larger than the image");
        budget_ -= entry.size;
        return {type, name, language.name.Id(), entry.codePage, reader_.ReadData(entry)};
    }

    void Visit(uint32_t offset) {
        if (!visited_.insert(offset).second) {
            throw EPeFormatError("PE image damaged: resource directory entries are shared or loop");
        }
    }

    const ResourceDirectoryReader& reader_;
    std::set<uint32_t> visited_;
    size_t budget_;  // the resources' data together cannot be larger than the image
};

}  // namespace

std::optional<std::vector<uint8_t>> FindPeResource(const std::vector<uint8_t>& image, const std::string& type,
                                                   const std::string& name) {
    // Both keys are parsed first, so a malformed one raises even when the image has no resources.
    ResourceName typeKey = ResourceName::Parse(type);
    ResourceName nameKey = ResourceName::Parse(name);
    std::optional<ResourceDirectoryReader> reader = ResourceDirectoryReader::Open(image);
    if (!reader) return std::nullopt;

    // This path reads at most three tables, so a looping directory cannot hang it and no visited
    // set is needed.
    std::optional<ResourceDirectoryEntry> typeEntry = FindEntry(reader->ReadTable(0), typeKey);
    if (!typeEntry) return std::nullopt;
    RequireDirectory(*typeEntry, "type");
    std::optional<ResourceDirectoryEntry> nameEntry = FindEntry(reader->ReadTable(typeEntry->target), nameKey);
    if (!nameEntry) return std::nullopt;
    RequireDirectory(*nameEntry, "name");
    std::vector<ResourceDirectoryEntry> languages = reader->ReadTable(nameEntry->target);
    // An empty language table counts as not found; the check also keeps front() valid.
    if (languages.empty()) return std::nullopt;
    RequireData(languages.front());
    return reader->ReadData(reader->ReadDataEntry(languages.front().target));
}

namespace pe {

std::vector<PeResource> ReadPeResources(const std::vector<uint8_t>& image) {
    std::optional<ResourceDirectoryReader> reader = ResourceDirectoryReader::Open(image);
    if (!reader) return {};
    return ResourceTreeWalker(*reader, image.size()).Walk();
}

}  // namespace pe
}  // namespace sp
