#include "apps/setuppack/CodePages.h"

#include <cstdio>

namespace sp {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

[[noreturn]] void NotUtf8(const std::string& text, size_t at) {
    throw ENotUtf8("not UTF-8 (byte 0x" + Hex(static_cast<unsigned char>(text[at]), 2) + " at offset " +
                        std::to_string(at) + ")");
}

// The character that begins at `at` (strict UTF-8: no overlong form, no surrogate, nothing past
// U+10FFFF); `at` moves past it. A fault names the byte that begins the sequence.
char32_t NextCharacter(const std::string& text, size_t& at) {
    const size_t start = at;
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, c = lead & 0x07, least = 0x10000;
    } else {
        NotUtf8(text, start);
    }
    for (int i = 0; i < more; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) NotUtf8(text, start);
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) NotUtf8(text, start);
    return c;
}

std::string Shown(char32_t c) {
    std::string text;
    AppendUtf8(text, c);
    return "\"" + text + "\" (U+" + Hex(static_cast<unsigned>(c), 4) + ")";
}

}  // namespace

CodePage::CodePage(int number) : table_(nullptr) {
    for (const auto& table : CodePageTables())
        if (table.number == number) table_ = &table;
    if (table_ == nullptr)
        throw EUnsupportedCodePage("code page " + std::to_string(number) +
                                   " is not supported (874 and 1250 to 1258, the single-byte Windows code pages)");
}

std::string CodePage::FromUtf8(const std::string& utf8) const {
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        const char32_t c = NextCharacter(utf8, at);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        bool found = false;
        for (unsigned i = 0; i < 128 && !found; ++i)
            if (table_->characters[i] == c) out += static_cast<char>(0x80 + i), found = true;
        for (const auto& composite : table_->composites)
            if (!found && composite.character == c)
                out += static_cast<char>(composite.base), out += static_cast<char>(composite.mark), found = true;
        if (!found) throw ECodePageText(Shown(c) + " is not in code page " + std::to_string(Number()));
    }
    return out;
}

std::string CodePage::Decode(const std::string& bytes, bool strict) const {
    std::string out;
    for (size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (at + 1 < bytes.size()) {
            const auto mark = static_cast<unsigned char>(bytes[at + 1]);
            const CodePageComposite* composed = nullptr;
            for (const auto& composite : table_->composites)
                if (composite.base == byte && composite.mark == mark) composed = &composite;
            if (composed != nullptr) {
                AppendUtf8(out, composed->character);
                ++at;
                continue;
            }
        }
        char32_t c = byte < 0x80 ? byte : table_->characters[byte - 0x80];
        if (c == 0 && byte != 0) {
            if (strict)
                throw ECodePageText("byte 0x" + Hex(byte, 2) + " has no character in code page " +
                                    std::to_string(Number()));
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string CodePage::ToUtf8(const std::string& bytes) const { return Decode(bytes, true); }

std::string CodePage::ToUtf8Shown(const std::string& bytes) const { return Decode(bytes, false); }

std::string CodePage::Upper(const std::string& bytes) const {
    std::string out = bytes;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 'a' && byte <= 'z') c = static_cast<char>(byte - 'a' + 'A');
        if (byte >= 0x80) c = static_cast<char>(table_->upper[byte - 0x80]);
    }
    return out;
}

}  // namespace sp
