/*
 * Checks paths by their text alone, without asking the file system. IsPlainFullPath tests the
 * drive prefix and then hands each part between backslashes to IsPlainName, so one bad part
 * refuses the whole path.
 */
#include "uninstall/PlainPath.h"

#include <string_view>


namespace sp {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9: the system takes them for devices in every folder,
// with any extension.
bool IsDeviceName(std::string_view name) {
    // The name is cut at its first dot, so "nul.tar.gz" is tested as "NUL"; without a dot the
    // whole name is taken.
    const size_t dot = name.find('.');
    std::string base(name.substr(0, dot));
    for (char& c : base) c = Upper(c);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.back() == '.' || name.back() == ' ') return false;
    for (const char c : name) {
        // Where char is signed, letters above 127 are negative and would count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || std::string_view("<>:\"/|?*").find(c) != std::string_view::npos) return false;
    }
    return !IsDeviceName(name);
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsPlainFullPath(const std::string& path) {
    // A bare root such as "C:\" has only 3 characters and is refused.
    if (path.size() <= 3 || !IsDriveLetter(path[0]) || path[1] != ':' || path[2] != '\\') return false;
    const std::string_view rest = std::string_view(path).substr(3);
    size_t begin = 0;
    for (;;) {
        // A doubled or trailing backslash yields an empty part, which IsPlainName refuses.
        const size_t end = rest.find('\\', begin);
        if (!IsPlainName(rest.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin)))
            return false;
        if (end == std::string_view::npos) return true;
        begin = end + 1;
    }
}

bool IsNetworkPath(const std::string& path) { return path.size() >= 2 && path[0] == '\\' && path[1] == '\\'; }

bool PathBelow(const std::string& path, const std::string& folder, std::string* relative) {
    // The backslash must follow the folder's length exactly: for "C:\A" that is index 4, so
    // "C:\AB\C" is not below it. The folder itself is not below itself either.
    if (path.size() <= folder.size() + 1 || path[folder.size()] != '\\') return false;
    for (size_t i = 0; i < folder.size(); ++i)
        if (Upper(path[i]) != Upper(folder[i])) return false;
    if (relative) *relative = path.substr(folder.size() + 1);
    return true;
}

}  // namespace sp
