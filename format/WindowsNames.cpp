#include "format/WindowsNames.h"

namespace sp {
namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The system takes these for devices in every folder, with any extension.
bool IsDeviceName(std::string_view name) {
    const std::string_view base = name.substr(0, name.find('.'));
    char upper[5] = {};
    if (base.size() < 3 || base.size() > 4) return false;
    for (size_t i = 0; i < base.size(); ++i) upper[i] = UpperAscii(base[i]);
    const std::string_view text(upper, base.size());
    if (text == "CON" || text == "PRN" || text == "AUX" || text == "NUL") return true;
    return text.size() == 4 && (text.starts_with("COM") || text.starts_with("LPT")) && text[3] >= '1' &&
           text[3] <= '9';
}

bool HoldsForbiddenCharacter(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            return true;
    return false;
}

}  // namespace

WindowsNameFault WindowsNameFaultOf(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return WindowsNameFault::Empty;
    if (HoldsForbiddenCharacter(name)) return WindowsNameFault::Character;
    if (name.back() == '.' || name.back() == ' ') return WindowsNameFault::TrailingDotOrBlank;
    if (IsDeviceName(name)) return WindowsNameFault::DeviceName;
    return WindowsNameFault::None;
}

}  // namespace sp
