#include "platform/win32/Win32AnsiText.h"

#include "platform/AnsiCharacters.h"
#include "platform/win32/Win32Api.h"

namespace sp {

unsigned AnsiCodePage() { return GetACP(); }

void UseSystemLeadBytes() {
    LeadBytes leadBytes;
    for (unsigned char byte = 0x81; byte != 0xFF; ++byte)
        if (IsDBCSLeadByte(byte)) leadBytes.Add(byte, byte);
    SetAnsiLeadBytes(leadBytes);
}

std::wstring WideFromAnsi(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    if (units > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), units);
    return wide;
}

std::optional<std::string> AnsiFromWide(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    // A system whose ANSI code page is UTF-8 holds every character; that conversion takes no flags.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL defaultUsed = FALSE;
    BOOL* used = utf8 ? nullptr : &defaultUsed;
    const int bytes = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, used);
    if (bytes <= 0 || defaultUsed) return std::nullopt;
    std::string ansi(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), size, ansi.data(), bytes, nullptr, used);
    if (defaultUsed) return std::nullopt;
    return ansi;
}

}  // namespace sp
