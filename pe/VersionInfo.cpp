#include "pe/VersionInfo.h"

#include <algorithm>

#include "pe/PeBytes.h"
#include "pe/PeErrors.h"

namespace sp::pe {
namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr uint32_t kFixedStructVersion = 0x00010000;
constexpr size_t kFixedSize = 52;
constexpr uint16_t kBinary = 0;
constexpr uint16_t kText = 1;
constexpr size_t kHeaderSize = 6;  // length, value length, type

// --- Writing -------------------------------------------------------------------------------------------

void Append16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Append32(std::vector<uint8_t>& out, uint32_t value) {
    Append16(out, static_cast<uint16_t>(value));
    Append16(out, static_cast<uint16_t>(value >> 16));
}

void AppendText(std::vector<uint8_t>& out, const std::u16string& text) {
    for (char16_t unit : text) Append16(out, unit);
    Append16(out, 0);
}

void PadToFour(std::vector<uint8_t>& out) { out.resize(AlignUp(out.size(), 4), 0); }

// One node: header, key, value and children, each child starting on a four-byte boundary. Nodes are
// built on their own and always placed at such a boundary, so their own offsets align the same way.
std::vector<uint8_t> Node(const std::u16string& key, uint16_t type, const std::vector<uint8_t>& value,
                          uint16_t valueLength, const std::vector<std::vector<uint8_t>>& children = {}) {
    std::vector<uint8_t> out(kHeaderSize, 0);
    AppendText(out, key);
    PadToFour(out);
    out.insert(out.end(), value.begin(), value.end());
    for (const auto& child : children) {
        PadToFour(out);
        out.insert(out.end(), child.begin(), child.end());
    }
    if (out.size() > 0xFFFF) throw EPeFormatError("The version information is too large for its format");
    PutU16(out, 0, static_cast<uint16_t>(out.size()));
    PutU16(out, 2, valueLength);
    PutU16(out, 4, type);
    return out;
}

std::vector<uint8_t> TextValue(const std::u16string& text) {
    std::vector<uint8_t> value;
    AppendText(value, text);
    return value;
}

uint32_t High(const VersionNumber& number) { return static_cast<uint32_t>(number[0]) << 16 | number[1]; }
uint32_t Low(const VersionNumber& number) { return static_cast<uint32_t>(number[2]) << 16 | number[3]; }

std::vector<uint8_t> FixedValue(const FixedFileInfo& fixed) {
    std::vector<uint8_t> value;
    for (uint32_t field : {kFixedSignature, kFixedStructVersion, High(fixed.fileVersion), Low(fixed.fileVersion),
                           High(fixed.productVersion), Low(fixed.productVersion), fixed.fileFlagsMask, fixed.fileFlags,
                           fixed.fileOs, fixed.fileType, fixed.fileSubtype, fixed.fileDateMs, fixed.fileDateLs})
        Append32(value, field);
    return value;
}

std::u16string TableKey(uint16_t language, uint16_t codePage) {
    static const char* const kHex = "0123456789ABCDEF";
    const uint32_t key = static_cast<uint32_t>(language) << 16 | codePage;
    std::u16string text;
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(static_cast<char16_t>(kHex[(key >> shift) & 0xF]));
    return text;
}

// --- Reading -------------------------------------------------------------------------------------------

struct RawNode {
    size_t end = 0;  // one past the node's last byte
    uint16_t type = 0;
    std::u16string key;
    size_t valueOffset = 0;
    size_t valueSize = 0;  // in bytes
    size_t childrenOffset = 0;
};

RawNode ReadNode(const std::vector<uint8_t>& bytes, size_t offset, size_t limit) {
    if (!RangeInside(offset, kHeaderSize, limit)) throw EPeFormatError("Version information damaged: a block is cut short");
    const uint16_t length = ReadU16(bytes, offset, "a version block");
    if (length < kHeaderSize || !RangeInside(offset, length, limit))
        throw EPeFormatError("Version information damaged: a block's length leaves its parent");
    RawNode node;
    node.end = offset + length;
    const uint16_t valueLength = ReadU16(bytes, offset + 2, "a version block");
    node.type = ReadU16(bytes, offset + 4, "a version block");
    size_t at = offset + kHeaderSize;
    for (;; at += 2) {
        if (at + 2 > node.end) throw EPeFormatError("Version information damaged: a block's name has no end");
        const char16_t unit = ReadU16(bytes, at, "a version block's name");
        if (unit == 0) break;
        node.key.push_back(unit);
    }
    node.valueOffset = std::min<size_t>(AlignUp(at + 2, 4), node.end);
    // Text values count 16-bit units; some writers count bytes, so a text value is held to its node.
    const size_t valueSize = node.type == kText ? size_t{valueLength} * 2 : valueLength;
    if (node.type != kText && !RangeInside(node.valueOffset, valueSize, node.end))
        throw EPeFormatError("Version information damaged: a value leaves its block");
    node.valueSize = std::min(valueSize, node.end - node.valueOffset);
    node.childrenOffset = std::min<size_t>(AlignUp(node.valueOffset + node.valueSize, 4), node.end);
    return node;
}

std::vector<RawNode> Children(const std::vector<uint8_t>& bytes, const RawNode& parent) {
    std::vector<RawNode> children;
    for (size_t at = parent.childrenOffset; at + kHeaderSize <= parent.end;) {
        if (ReadU16(bytes, at, "a version block") == 0) break;  // padding after the last child
        children.push_back(ReadNode(bytes, at, parent.end));
        at = AlignUp(children.back().end, 4);
    }
    return children;
}

std::u16string TextOf(const std::vector<uint8_t>& bytes, const RawNode& node) {
    std::u16string text;
    for (size_t at = node.valueOffset; at + 2 <= node.valueOffset + node.valueSize; at += 2) {
        const char16_t unit = ReadU16(bytes, at, "a version string");
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

VersionNumber NumberOf(uint32_t high, uint32_t low) {
    return {static_cast<uint16_t>(high >> 16), static_cast<uint16_t>(high), static_cast<uint16_t>(low >> 16),
            static_cast<uint16_t>(low)};
}

FixedFileInfo ReadFixed(const std::vector<uint8_t>& bytes, const RawNode& root) {
    if (root.valueSize < kFixedSize) throw EPeFormatError("Version information damaged: no fixed file information");
    auto field = [&](size_t index) { return ReadU32(bytes, root.valueOffset + 4 * index, "the fixed file information"); };
    if (field(0) != kFixedSignature) throw EPeFormatError("Version information damaged: wrong fixed information signature");
    FixedFileInfo fixed;
    fixed.fileVersion = NumberOf(field(2), field(3));
    fixed.productVersion = NumberOf(field(4), field(5));
    fixed.fileFlagsMask = field(6);
    fixed.fileFlags = field(7);
    fixed.fileOs = field(8);
    fixed.fileType = field(9);
    fixed.fileSubtype = field(10);
    fixed.fileDateMs = field(11);
    fixed.fileDateLs = field(12);
    return fixed;
}

bool ParseTableKey(const std::u16string& key, uint16_t& language, uint16_t& codePage) {
    if (key.size() != 8) return false;
    uint32_t value = 0;
    for (char16_t unit : key) {
        const int digit = unit >= u'0' && unit <= u'9'   ? unit - u'0'
                          : unit >= u'A' && unit <= u'F' ? unit - u'A' + 10
                          : unit >= u'a' && unit <= u'f' ? unit - u'a' + 10
                                                         : -1;
        if (digit < 0) return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    language = static_cast<uint16_t>(value >> 16);
    codePage = static_cast<uint16_t>(value);
    return true;
}

void ReadStringTable(const std::vector<uint8_t>& bytes, const RawNode& table, VersionInfo& info) {
    if (!ParseTableKey(table.key, info.language, info.codePage))
        throw EPeFormatError("Version information damaged: a string table's name is not a language and code page");
    for (const RawNode& entry : Children(bytes, table)) info.strings.push_back({entry.key, TextOf(bytes, entry)});
}

}  // namespace

const std::u16string* VersionInfo::Find(const std::u16string& name) const {
    for (const auto& entry : strings)
        if (entry.name == name) return &entry.value;
    return nullptr;
}

void VersionInfo::Set(const std::u16string& name, const std::u16string& value) {
    for (auto& entry : strings)
        if (entry.name == name) {
            entry.value = value;
            return;
        }
    strings.push_back({name, value});
}

void VersionInfo::Remove(const std::u16string& name) {
    std::erase_if(strings, [&](const VersionStrings& entry) { return entry.name == name; });
}

std::vector<uint8_t> WriteVersionInfo(const VersionInfo& info) {
    std::vector<std::vector<uint8_t>> strings;
    for (const auto& entry : info.strings)
        strings.push_back(Node(entry.name, kText, TextValue(entry.value), static_cast<uint16_t>(entry.value.size() + 1)));
    const auto table = Node(TableKey(info.language, info.codePage), kText, {}, 0, strings);
    std::vector<uint8_t> translation;
    Append16(translation, info.language);
    Append16(translation, info.codePage);
    const auto var = Node(u"Translation", kBinary, translation, static_cast<uint16_t>(translation.size()));
    return Node(u"VS_VERSION_INFO", kBinary, FixedValue(info.fixed), kFixedSize,
                {Node(u"StringFileInfo", kText, {}, 0, {table}), Node(u"VarFileInfo", kText, {}, 0, {var})});
}

VersionInfo ReadVersionInfo(const std::vector<uint8_t>& bytes) {
    const RawNode root = ReadNode(bytes, 0, bytes.size());
    if (root.key != u"VS_VERSION_INFO") throw EPeFormatError("Not version information: the first block is not VS_VERSION_INFO");
    VersionInfo info;
    info.fixed = ReadFixed(bytes, root);
    for (const RawNode& block : Children(bytes, root)) {
        if (block.key != u"StringFileInfo") continue;
        const auto tables = Children(bytes, block);
        if (!tables.empty()) ReadStringTable(bytes, tables.front(), info);
        break;
    }
    return info;
}

std::optional<VersionNumber> ParseVersionNumber(const std::string& text) {
    VersionNumber number{};
    size_t part = 0, at = 0;
    while (true) {
        size_t digits = 0;
        uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 6) {
            value = value * 10 + static_cast<uint32_t>(text[at++] - '0');
            ++digits;
        }
        if (digits == 0 || digits > 5 || value > 0xFFFF || part == number.size()) return std::nullopt;
        number[part++] = static_cast<uint16_t>(value);
        if (at == text.size()) return number;
        if (text[at++] != '.') return std::nullopt;
    }
}

}  // namespace sp::pe
