#include "format/WindowsNames.h"

#include <string>

#include "platform/AnsiCharacters.h"
#include "platform/FileSystem.h"

namespace sp {
namespace {

// The system takes these for devices in every folder, with any extension, and with blanks between the
// name and its extension ("NUL .txt" is NUL).
bool IsDeviceName(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    const std::string text = AsciiUpper(std::string(stem));
    if (text == "CON" || text == "PRN" || text == "AUX" || text == "NUL") return true;
    return text.size() == 4 && (text.starts_with("COM") || text.starts_with("LPT")) && text[3] >= '1' &&
           text[3] <= '9';
}

bool HoldsForbiddenCharacter(std::string_view name) {
    for (size_t at = 0; at < name.size(); at = NextCharacter(name, at)) {
        const char c = name[at];
        if (static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            return true;
    }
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
