#include "platform/FileSystem.h"

#include "platform/AnsiCharacters.h"

namespace sp {

bool FileSystem::FileExists(const std::string& path) {
    const auto attributes = GetAttributes(path);
    // The inner parentheses matter, because == binds tighter than &.
    return attributes && (*attributes & kFileAttributeDirectory) == 0;
}

bool FileSystem::DirectoryExists(const std::string& path) {
    const auto attributes = GetAttributes(path);
    return attributes && (*attributes & kFileAttributeDirectory) != 0;
}

size_t FileNameStart(std::string_view path) {
    size_t start = 0;
    for (size_t at = 0; at < path.size(); at = NextCharacter(path, at))
        if (path[at] == '\\' || path[at] == ':') start = at + 1;
    return start;
}

std::string ExtractFilePath(const std::string& path) { return path.substr(0, FileNameStart(path)); }

std::string ExtractFileName(const std::string& path) { return path.substr(FileNameStart(path)); }

void DropTrailingBackslashes(std::string& path, size_t shortest) {
    while (path.size() > shortest && EndsInBackslash(path)) path.pop_back();
}

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string AsciiUpper(std::string text) {
    for (size_t at = 0; at < text.size(); at = NextCharacter(text, at)) text[at] = UpperAscii(text[at]);
    return text;
}

// Compared in place: the expansion compares every entry's name, and a copy of each would cost the heap.
bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // Equal bytes where a character begins begin characters of the same length in both.
    for (size_t at = 0, next = 0; at < a.size(); at = next) {
        next = NextCharacter(a, at);
        if (UpperAscii(a[at]) != UpperAscii(b[at])) return false;
        if (next - at == 2 && a[at + 1] != b[at + 1]) return false;
    }
    return true;
}

}  // namespace sp
