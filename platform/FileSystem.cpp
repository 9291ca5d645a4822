/*
 * Answers existence questions from attribute bits and splits paths as plain text, without touching
 * the drive for the latter.
 */
#include "platform/FileSystem.h"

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

std::string ExtractFilePath(const std::string& path) {
    // "C:SETUP.EXE" splits after the colon into "C:" and "SETUP.EXE"; a bare name has an empty
    // path.
    const auto at = path.find_last_of("\\:");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string ExtractFileName(const std::string& path) {
    const auto at = path.find_last_of("\\:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool SameTextAscii(const std::string& a, const std::string& b) { return AsciiUpper(a) == AsciiUpper(b); }

}  // namespace sp
