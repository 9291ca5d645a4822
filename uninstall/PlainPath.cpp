#include "uninstall/PlainPath.h"

#include <string_view>
#include <vector>

namespace sp {
namespace {

std::vector<std::string> SplitParts(const std::string& text) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (;;) {
        const size_t end = text.find('\\', begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || std::string_view("<>:\"/|?*").find(c) != std::string_view::npos) return false;
    }
    return true;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool AllPlain(const std::vector<std::string>& parts, size_t first) {
    if (first >= parts.size()) return false;
    for (size_t i = first; i < parts.size(); ++i)
        if (!IsPlainName(parts[i])) return false;
    return true;
}

}  // namespace

bool IsPlainFullPath(const std::string& path) {
    if (path.size() > 3 && IsDriveLetter(path[0]) && path[1] == ':' && path[2] == '\\')
        return AllPlain(SplitParts(path.substr(3)), 0);
    if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        const auto parts = SplitParts(path.substr(2));
        return parts.size() >= 3 && AllPlain(parts, 0);
    }
    return false;
}

}  // namespace sp
