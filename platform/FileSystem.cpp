#include "platform/FileSystem.h"

namespace sp {

bool FileSystem::FileExists(const std::string& path) {
    const auto attributes = GetAttributes(path);
    return attributes && (*attributes & kFileAttributeDirectory) == 0;
}

bool FileSystem::DirectoryExists(const std::string& path) {
    const auto attributes = GetAttributes(path);
    return attributes && (*attributes & kFileAttributeDirectory) != 0;
}

std::string ExtractFilePath(const std::string& path) {
    const auto at = path.find_last_of("\\:");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string ExtractFileName(const std::string& path) {
    const auto at = path.find_last_of("\\:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string AsciiUpper(std::string text) {
    for (char& c : text) c = UpperAscii(c);
    return text;
}

// Compared in place: the expansion compares every entry's name, and a copy of each would cost the heap.
bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

}  // namespace sp
