#pragma once
// The upper halves (bytes 0x80 to 0xFF) of the single-byte Windows code pages that the tool converts
// names and texts to; the lower halves are ASCII. Written once from glibc's iconv by
// scripts/codepage-tables.py (CodePageTables.cpp).
#include <cstdint>
#include <span>

namespace sp {

// A precomposed letter that the page writes as a base letter followed by a combining mark.
struct CodePageComposite {
    char16_t character;
    uint8_t base;
    uint8_t mark;
};

struct CodePageTable {
    int number;
    const char16_t* characters;  // [128]: the character of byte 0x80 + i; 0 where the page assigns none
    const uint8_t* upper;        // [128]: the upper case of byte 0x80 + i within the page (itself if none)
    std::span<const CodePageComposite> composites;
};

std::span<const CodePageTable> CodePageTables();

}  // namespace sp
