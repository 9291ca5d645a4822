#pragma once
// The version resource of a Windows program (type 16, RT_VERSION): the binary VS_VERSIONINFO block that
// the shell's file properties and the version API read. It is a tree of nodes, each a header (its length,
// its value's length, text or binary), a UTF-16 key, an optional value and children, every part aligned
// to four bytes:
//
//   "VS_VERSION_INFO"      value: the fixed file information (VS_FIXEDFILEINFO, 52 bytes)
//     "StringFileInfo"
//       "040904E4"         one string table per language and code page (hex, as the key says)
//         "ProductName" = "..."  ...
//     "VarFileInfo"
//       "Translation"      value: language and code page pairs, two 16-bit numbers each
//
// Only this shape is written; reading accepts any order of the blocks and skips blocks it does not know.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sp::pe {

inline constexpr uint16_t kVersionResourceType = 16;  // RT_VERSION
inline constexpr uint16_t kVersionResourceName = 1;   // VS_VERSION_INFO

// A version of four 16-bit parts, most significant first ({1, 2, 0, 0} is 1.2.0.0).
using VersionNumber = std::array<uint16_t, 4>;

struct FixedFileInfo {
    VersionNumber fileVersion{};
    VersionNumber productVersion{};
    uint32_t fileFlagsMask = 0x3F;  // VS_FFI_FILEFLAGSMASK
    uint32_t fileFlags = 0;
    uint32_t fileOs = 0x40004;      // VOS_NT_WINDOWS32
    uint32_t fileType = 1;          // VFT_APP
    uint32_t fileSubtype = 0;
    uint32_t fileDateMs = 0;
    uint32_t fileDateLs = 0;

    friend bool operator==(const FixedFileInfo&, const FixedFileInfo&) = default;
};

struct VersionStrings {
    std::u16string name;
    std::u16string value;

    friend bool operator==(const VersionStrings&, const VersionStrings&) = default;
};

struct VersionInfo {
    FixedFileInfo fixed;
    uint16_t language = 0x0409;  // of the one string table and the translation entry
    uint16_t codePage = 1252;
    std::vector<VersionStrings> strings;  // in the order written

    // The value of a string (nothing when absent), and setting or removing one; names compare exactly.
    const std::u16string* Find(const std::u16string& name) const;
    void Set(const std::u16string& name, const std::u16string& value);
    void Remove(const std::u16string& name);

    friend bool operator==(const VersionInfo&, const VersionInfo&) = default;
};

// The VS_VERSIONINFO bytes of info: one string table for its language and code page, and a translation
// entry naming the same pair.
std::vector<uint8_t> WriteVersionInfo(const VersionInfo& info);

// Reads VS_VERSIONINFO bytes: the fixed information, the first string table (its key gives language and
// code page) and its strings. Raises EPeFormatError when a node's lengths leave its parent, the fixed
// information's signature is wrong, or the block is not a version resource.
VersionInfo ReadVersionInfo(const std::vector<uint8_t>& bytes);

// "3.1" -> {3, 1, 0, 0}: one to four decimal parts of 0 to 65535 separated by dots, nothing else;
// nothing for any other text.
std::optional<VersionNumber> ParseVersionNumber(const std::string& text);

}  // namespace sp::pe
