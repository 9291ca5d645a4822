/*
 * Turns the text of a path into a drive letter with a list of names, and back into text.
 * ParseSimPath picks the starting point (the root of a drive or the current directory) and hands
 * the remaining text to Walk, which applies its names one after another. The length is checked
 * last, on the resolved result. A path is judged by its spelling and the given current directory
 * alone, not by what exists.
 */
#include "platform/sim/SimPath.h"

#include <cctype>
#include <cstring>

#include "platform/AnsiCharacters.h"

namespace sp {
namespace {

bool ValidName(const std::string& name) {
    for (size_t at = 0; at < name.size(); at = NextCharacter(name, at)) {
        const auto c = static_cast<unsigned char>(name[at]);
        if (c < 0x20 || std::strchr("<>:\"|?*", c) != nullptr) return false;
    }
    return true;
}

// The system drops trailing dots and spaces of every name.
std::string TrimName(std::string name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name;
}

bool IsDriveSpec(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// Applies the names of rest (backslash separated) to result.
bool Walk(const std::string& rest, SimPath& result) {
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = FindCharacter(rest, '\\', start);
        if (end == std::string::npos) end = rest.size();
        const std::string raw = rest.substr(start, end - start);
        start = end + 1;
        if (raw.empty() || raw == ".") continue;
        // Tested before TrimName, which would cut ".." down to nothing and lose the step up. At
        // the root there is nothing left to drop, so "C:\..\A" gives "C:\A".
        if (raw == "..") {
            if (!result.components.empty()) result.components.pop_back();
            continue;
        }
        std::string name = TrimName(raw);
        if (name.empty()) continue;
        if (!ValidName(name)) return false;
        result.components.push_back(std::move(name));
    }
    return true;
}

}  // namespace

SimPath SimPath::Parent() const {
    SimPath parent = *this;
    if (!parent.components.empty()) parent.components.pop_back();
    return parent;
}

std::string SimPath::Text() const {
    std::string text{drive, ':'};
    if (components.empty()) return text + "\\";
    for (const auto& name : components) text += "\\" + name;
    return text;
}

std::optional<SimPath> ParseSimPath(const std::string& path, const SimPath& currentDirectory) {
    if (path.empty()) return std::nullopt;
    std::string text = path;
    for (char& c : text)
        if (c == '/') c = '\\';
    // Tested once the slashes are turned, so "//SERVER/SHARE" is refused as well.
    if (text.rfind("\\\\", 0) == 0) return std::nullopt;  // UNC names are not simulated

    SimPath result;
    std::string rest;
    if (IsDriveSpec(text)) {
        result.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        rest = text.substr(2);
        if (rest.empty() || rest[0] != '\\') {
            // "D:NAME" is relative to the current directory of that drive; other drives sit at their root.
            if (result.drive == currentDirectory.drive) result.components = currentDirectory.components;
        }
    } else if (text[0] == '\\') {
        result.drive = currentDirectory.drive;
        rest = text;
    } else {
        result = currentDirectory;
        rest = text;
    }
    if (!Walk(rest, result)) return std::nullopt;
    // Measures the resolved text, not the caller's: 259 bytes pass and 260 fail, while a longer
    // spelling that ".." shortens enough is accepted.
    if (result.Text().size() > kSimMaxPath) return std::nullopt;
    return result;
}

}  // namespace sp
