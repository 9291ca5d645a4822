#pragma once
// The characters of text in the system's ANSI code page. The double-byte code pages of East Asian
// Windows (932 Japanese, 936 and 950 Chinese, 949 Korean) write many characters as a lead byte (0x81 and
// up) and a second byte that may be any of 0x40 to 0xFE, among them '\' (0x5C), '|' and a to z: in 932
// "ソ" is 83 5C and "ポ" 83 7C. A walk over a path that takes every byte for a character splits such a
// folder name at a backslash, refuses it for a '|' or changes it when it raises a to z; the walks over
// paths and names go from character to character through these functions instead. '.', ':', '/', '"',
// the blank and the control characters are never a second byte.
//
// The lead bytes are the process's, as the code page is: the platform sets them once at start (Win32:
// from the system's ANSI code page; the simulated machine: the code page a test gives it). Until then,
// and on a single-byte code page, every byte is a character of its own.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sp {

// The set of bytes that begin a two-byte character: bytes from 0x80 up (no code page of Windows has a
// lead byte below), one bit each.
class LeadBytes {
public:
    void Add(unsigned char first, unsigned char last) {
        for (unsigned byte = first; byte <= last; ++byte)
            if (byte >= 0x80) bits_[(byte - 0x80) >> 5] |= 1u << (byte & 31);
    }
    bool Has(char byte) const {
        const auto value = static_cast<unsigned char>(byte);
        return value >= 0x80 && (bits_[(value - 0x80) >> 5] >> (value & 31) & 1u) != 0;
    }

private:
    uint32_t bits_[4] = {};
};

const LeadBytes& AnsiLeadBytes();
void SetAnsiLeadBytes(const LeadBytes& leadBytes);

// Where the character after the one that starts at `at` begins (at + 2 after a lead byte, unless the text
// ends there).
inline size_t NextCharacter(std::string_view text, size_t at) {
    return at + (AnsiLeadBytes().Has(text[at]) && at + 1 < text.size() ? 2 : 1);
}

// The first character c (a byte below 0x80) at or after `from`, which is where a character begins; npos
// when there is none. A character's second byte that equals c is not c.
size_t FindCharacter(std::string_view text, char c, size_t from = 0);

}  // namespace sp
