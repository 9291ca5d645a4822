/*
 * Serialises a list of resources into the bytes of a resource section meant for a given RVA.
 * BuildResourceSection groups the list by type, name and language, checks the counts and hands the
 * groups to SectionWriter. That class first plans four areas (tables, data entries, name strings,
 * data), then fills a zeroed buffer, moving a cursor through each. The groups hold pointers into
 * the caller's list, which must stay unchanged until the bytes are built.
 */
#include "pe/ResourceSectionBuilder.h"

#include <algorithm>
#include <map>

#include "pe/PeBytes.h"
#include "pe/PeErrors.h"

namespace sp::pe {
namespace {

constexpr uint32_t kHighBit = 0x80000000u;
constexpr uint64_t kTableHeaderSize = 16;
constexpr uint64_t kEntrySize = 8;
constexpr uint64_t kDataEntrySize = 16;
constexpr uint64_t kDataAlignment = 8;
// Keeps every offset below the high bit, which the directory uses as a flag.
constexpr uint64_t kMaxSectionSize = 0x7FFFFFFF;

struct NameGroup {
    ResourceName name;
    std::vector<const PeResource*> languages;
};

struct TypeGroup {
    ResourceName type;
    std::vector<NameGroup> names;
};

struct DirectoryOrder {
    bool operator()(const ResourceName& a, const ResourceName& b) const { return ResourceName::Before(a, b); }
};

// Two names are one key when neither sorts before the other, that is when they match; the map keeps the
// first spelling.
std::vector<TypeGroup> GroupResources(const std::vector<PeResource>& resources) {
    std::map<ResourceName, std::map<ResourceName, std::vector<const PeResource*>, DirectoryOrder>, DirectoryOrder>
        tree;
    for (const PeResource& resource : resources) tree[resource.type][resource.name].push_back(&resource);
    auto byLanguage = [](const PeResource* a, const PeResource* b) { return a->language < b->language; };
    std::vector<TypeGroup> types;
    for (auto& [type, names] : tree) {
        types.push_back({type, {}});
        for (auto& [name, languages] : names) {
            // Numeric entries of a table are stored in ascending order. The sort is stable, so two
            // entries of one language keep their input order.
            std::stable_sort(languages.begin(), languages.end(), byLanguage);
            types.back().names.push_back({name, std::move(languages)});
        }
    }
    return types;
}

// Writes the section in one pass over offsets computed beforehand.
class SectionWriter {
public:
    SectionWriter(const std::vector<TypeGroup>& types, uint32_t sectionRva) : types_(types), sectionRva_(sectionRva) {
        Plan();
    }

    // Lays the tables out depth first: the root, then for each type its name table followed by
    // that type's language tables. nextTable is the first free table offset. Can run only once per
    // writer, since it uses up the cursors and gives bytes_ away.
    std::vector<uint8_t> Write() {
        // The zero fill supplies the padding and the header and data entry fields that are not
        // written below.
        bytes_.assign(size_, 0);
        uint64_t table = 0;
        uint64_t nextTable = TableSize(types_.size());
        WriteTableHeader(table, types_);
        for (size_t t = 0; t < types_.size(); ++t) {
            WriteEntry(table, t, NameField(types_[t].type), kHighBit | Offset(nextTable));
            uint64_t nameTable = nextTable;
            nextTable += TableSize(types_[t].names.size());
            WriteTableHeader(nameTable, types_[t].names);
            for (size_t n = 0; n < types_[t].names.size(); ++n) {
                const NameGroup& name = types_[t].names[n];
                WriteEntry(nameTable, n, NameField(name.name), kHighBit | Offset(nextTable));
                WriteLanguageTable(nextTable, name);
                nextTable += TableSize(name.languages.size());
            }
        }
        return std::move(bytes_);
    }

private:
    static uint64_t TableSize(size_t entries) { return kTableHeaderSize + kEntrySize * entries; }

    static uint32_t Offset(uint64_t value) { return static_cast<uint32_t>(value); }

    // Adds up the areas to find where each starts. For one resource of type ID 10, name "CFG", one
    // language and 5 data bytes, three tables of 24 bytes end at 72, the data entry at 88, the
    // string (2 + 6 bytes) at 96 and the data at 101, so size_ is 104. With no resources only the
    // 16-byte root table remains.
    void Plan() {
        uint64_t tables = TableSize(types_.size());
        uint64_t dataEntries = 0;
        for (const TypeGroup& type : types_) {
            tables += TableSize(type.names.size());
            for (const NameGroup& name : type.names) {
                tables += TableSize(name.languages.size());
                dataEntries += name.languages.size();
            }
        }
        dataEntryCursor_ = tables;
        stringCursor_ = tables + dataEntries * kDataEntrySize;
        uint64_t strings = 0;
        for (const TypeGroup& type : types_) {
            strings += StringSize(type.type);
            for (const NameGroup& name : type.names) strings += StringSize(name.name);
        }
        dataCursor_ = AlignUp(stringCursor_ + strings, kDataAlignment);
        size_ = dataCursor_;
        for (const TypeGroup& type : types_) {
            for (const NameGroup& name : type.names) {
                // Must round as WriteLanguageTable does, or the data written there would not fit
                // the buffer.
                for (const PeResource* leaf : name.languages) size_ = AlignUp(size_ + leaf->data.size(), kDataAlignment);
            }
        }
        // Data entries store 32-bit RVAs, so the section's end must fit as well as its size. Past
        // this check the narrowing in Offset loses nothing.
        if (size_ > kMaxSectionSize || size_ + sectionRva_ > 0xFFFFFFFFu) {
            throw EPeUnsupportedImage("Resources too large for one resource section");
        }
    }

    static uint64_t StringSize(const ResourceName& name) {
        if (name.IsId()) return 0;
        // The length prefix has 16 bits. Plan measures each name before a byte is written, so the
        // cast in NameField cannot cut a length.
        if (name.Name().size() > 0xFFFF) throw EPeUnsupportedImage("Resource name longer than 65535 characters");
        return 2 + 2 * name.Name().size();
    }

    template <typename Entries>
    void WriteTableHeader(uint64_t offset, const Entries& entries) {
        // The groups are sorted with names before IDs, so the two counts are enough to tell which
        // entries are named.
        uint16_t named = 0;
        for (const auto& entry : entries) named += KeyOf(entry).IsId() ? 0 : 1;
        PutU16(bytes_, offset + 12, named);
        PutU16(bytes_, offset + 14, static_cast<uint16_t>(entries.size() - named));
    }

    static const ResourceName& KeyOf(const TypeGroup& group) { return group.type; }
    static const ResourceName& KeyOf(const NameGroup& group) { return group.name; }

    void WriteEntry(uint64_t table, size_t index, uint32_t nameField, uint32_t target) {
        uint64_t at = table + kTableHeaderSize + kEntrySize * index;
        PutU32(bytes_, at, nameField);
        PutU32(bytes_, at + 4, target);
    }

    // An ID as it stands; a name as the offset of a string written now.
    uint32_t NameField(const ResourceName& name) {
        if (name.IsId()) return name.Id();
        uint64_t at = stringCursor_;
        PutU16(bytes_, at, static_cast<uint16_t>(name.Name().size()));
        for (size_t i = 0; i < name.Name().size(); ++i) PutU16(bytes_, at + 2 + 2 * i, name.Name()[i]);
        stringCursor_ += StringSize(name);
        return kHighBit | Offset(at);
    }

    void WriteLanguageTable(uint64_t table, const NameGroup& name) {
        // Languages are IDs, so the named count at +12 stays zero.
        PutU16(bytes_, table + 14, static_cast<uint16_t>(name.languages.size()));
        for (size_t l = 0; l < name.languages.size(); ++l) {
            const PeResource& leaf = *name.languages[l];
            WriteEntry(table, l, leaf.language, Offset(dataEntryCursor_));
            // Table entries count offsets from the section start, but a data entry holds an RVA:
            // data at offset 96 of a section at RVA 0x5000 is stored as 0x5060.
            PutU32(bytes_, dataEntryCursor_, sectionRva_ + Offset(dataCursor_));
            PutU32(bytes_, dataEntryCursor_ + 4, static_cast<uint32_t>(leaf.data.size()));
            PutU32(bytes_, dataEntryCursor_ + 8, leaf.codePage);
            dataEntryCursor_ += kDataEntrySize;
            std::copy(leaf.data.begin(), leaf.data.end(), bytes_.begin() + static_cast<ptrdiff_t>(dataCursor_));
            dataCursor_ = AlignUp(dataCursor_ + leaf.data.size(), kDataAlignment);
        }
    }

    const std::vector<TypeGroup>& types_;
    uint32_t sectionRva_;
    // Plan sets each cursor to the start of its area, and writing moves it on.
    uint64_t dataEntryCursor_ = 0;
    uint64_t stringCursor_ = 0;
    uint64_t dataCursor_ = 0;
    uint64_t size_ = 0;
    std::vector<uint8_t> bytes_;
};

}  // namespace

std::vector<uint8_t> BuildResourceSection(const std::vector<PeResource>& resources, uint32_t sectionRva) {
    std::vector<TypeGroup> types = GroupResources(resources);
    // Table headers hold counts in 16 bits, so larger groups are refused here, before the casts
    // that would cut them.
    if (types.size() > 0xFFFF) throw EPeUnsupportedImage("Too many resource types for one directory table");
    for (const TypeGroup& type : types) {
        if (type.names.size() > 0xFFFF) throw EPeUnsupportedImage("Too many resources of one type");
        for (const NameGroup& name : type.names) {
            if (name.languages.size() > 0xFFFF) throw EPeUnsupportedImage("Too many languages of one resource");
        }
    }
    return SectionWriter(types, sectionRva).Write();
}

}  // namespace sp::pe
