#pragma once
// The entry list: an ordered list of strings, each with an optional attached TCompressedFileInfo.
// After listing it holds the archive's entry names in archive order with their information; after
// expansion, the full paths of the files written.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sp {

// What the archive says about one entry.
struct TCompressedFileInfo {
    int32_t DateTime = 0;
    int16_t Attributes = 0;
    int32_t ExpandedSize = 0;
    int32_t StoredSize = 0;
    uint8_t Method = 0;
    int32_t Checksum = 0;
    int32_t HeaderPosition = 0;
    bool Locked = false;
};

class EntryList {
public:
    struct Item {
        std::string text;
        std::shared_ptr<TCompressedFileInfo> info;  // absent for plain strings
    };

    void Add(std::string text, std::shared_ptr<TCompressedFileInfo> info = nullptr) {
        items_.push_back({std::move(text), std::move(info)});
    }
    void Delete(size_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index)); }
    void Clear() { items_.clear(); }
    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const Item& operator[](size_t index) const { return items_[index]; }
    Item& operator[](size_t index) { return items_[index]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Item> items_;
};

}  // namespace sp
