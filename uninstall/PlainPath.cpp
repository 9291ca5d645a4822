#include "uninstall/PlainPath.h"

#include <string_view>

#include "format/WindowsNames.h"
#include "platform/AnsiCharacters.h"
#include "platform/FileSystem.h"

namespace sp {
namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsPlainFullPath(const std::string& path) {
    if (path.size() <= 3 || !IsDriveLetter(path[0]) || path[1] != ':' || path[2] != '\\') return false;
    const std::string_view rest = std::string_view(path).substr(3);
    size_t begin = 0;
    for (;;) {
        const size_t end = FindCharacter(rest, '\\', begin);
        const size_t length = end == std::string_view::npos ? std::string_view::npos : end - begin;
        if (!IsWindowsFileName(rest.substr(begin, length))) return false;
        if (end == std::string_view::npos) return true;
        begin = end + 1;
    }
}

bool IsNetworkPath(const std::string& path) { return path.size() >= 2 && path[0] == '\\' && path[1] == '\\'; }

// The head of path compared character by character: where it matches folder, the byte after it begins a
// character of path, and the backslash there is one of its own.
bool PathBelow(const std::string& path, const std::string& folder, std::string* relative) {
    if (path.size() <= folder.size() + 1 || path[folder.size()] != '\\') return false;
    if (!SameTextAscii(path.substr(0, folder.size()), folder)) return false;
    if (relative) *relative = path.substr(folder.size() + 1);
    return true;
}

}  // namespace sp
