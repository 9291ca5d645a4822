#include "platform/win32/Win32ProcessEnvironment.h"

#include "platform/win32/Win32Api.h"

namespace sp {
namespace {

char Upper(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

// Calls a function that fills a buffer and answers the length it wrote, or the size it needs.
template <typename Fill>
std::string Filled(Fill fill) {
    std::string text(MAX_PATH, '\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD length = fill(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0) return std::string();
        // On success the length leaves out the terminator, so it is below the buffer size;
        // anything else is a size to retry with. An answer of 300 for the first 260 bytes leads to
        // a buffer of 301.
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        text.assign(static_cast<size_t>(length) + 1, '\0');
    }
    return std::string();
}

}  // namespace

// GetModuleFileNameA does not tell the size it needs, so the size is doubled: 260, 521, 1043, then
// 2087 bytes, after which Filled gives up with "".
std::string Win32ProcessEnvironment::ModuleFileName() {
    return Filled([](char* text, DWORD size) {
        const DWORD length = GetModuleFileNameA(nullptr, text, size);
        return length >= size ? size * 2 : length;  // cut short: ask for a larger buffer
    });
}

std::string Win32ProcessEnvironment::CurrentDirectory() {
    return Filled([](char* text, DWORD size) { return GetCurrentDirectoryA(size, text); });
}

bool Win32ProcessEnvironment::ChangeCurrentDirectory(const std::string& path) {
    if (!SetCurrentDirectoryA(path.c_str())) return false;
    const std::string now = CurrentDirectory();
    // A network directory such as "\\server\share" has no drive letter, so nothing is recorded for
    // it.
    if (now.size() >= 2 && now[1] == ':') {
        const char name[] = {'=', Upper(now[0]), ':', '\0'};
        SetEnvironmentVariableA(name, now.c_str());
    }
    return true;
}

// "X:." is the drive's current directory as the system resolves it: the process's on the current drive,
// else the "=X:" entry, else the root. (Wine's GetEnvironmentVariableA cuts a value with double-byte
// characters to as many bytes as it has characters.)
std::string Win32ProcessEnvironment::DriveCurrentDirectory(char letter) {
    const char here[] = {Upper(letter), ':', '.', '\0'};
    return Filled([&](char* text, DWORD size) { return GetFullPathNameA(here, size, text, nullptr); });
}

std::vector<char> Win32ProcessEnvironment::LogicalDrives() {
    std::vector<char> letters;
    const DWORD mask = GetLogicalDrives();
    // Bit 0 stands for A, so a mask of 12 (bits 2 and 3) gives C and D.
    for (int i = 0; i < 26; ++i)
        if (mask & (1u << i)) letters.push_back(static_cast<char>('A' + i));
    return letters;
}

}  // namespace sp
