#include "bench/install/WindowsNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace sp::bench {
namespace {

// Room left for "C:\Program Files\<product>\" and ".partial" within the 260 characters of MAX_PATH.
constexpr size_t kMaxRelativePath = 180;

std::string Folded(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsDeviceName(const std::string& part) {
    const std::string stem = Folded(part.substr(0, part.find('.')));
    static const char* const kDevices[] = {"con", "prn", "aux", "nul", "clock$", "conin$", "conout$"};
    for (const char* device : kDevices)
        if (stem == device) return true;
    return stem.size() == 4 && (stem.rfind("com", 0) == 0 || stem.rfind("lpt", 0) == 0) &&
           std::isdigit(static_cast<unsigned char>(stem[3]));
}

std::vector<std::string> Parts(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(path.substr(start, slash - start));
    parts.push_back(path.substr(start));
    return parts;
}

}  // namespace

bool IsPortableWindowsName(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return false;
    if (part.back() == '.' || part.back() == ' ') return false;
    for (unsigned char c : part)
        if (c < 0x20 || c > 0x7e || std::string_view("<>:\"|?*\\").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    return !IsDeviceName(part);
}

bool WindowsNameFilter::Admit(const std::string& relativePath) {
    if (relativePath.empty() || relativePath.size() > kMaxRelativePath) return false;
    const std::vector<std::string> parts = Parts(relativePath);
    if (!std::all_of(parts.begin(), parts.end(), IsPortableWindowsName)) return false;

    // Every folder on the way must be spelled as the first admitted path spelled it.
    std::vector<std::string> folders;
    std::string folder;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        folder += (i ? "/" : "") + parts[i];
        const auto known = foldersByFolded_.find(Folded(folder));
        if (known != foldersByFolded_.end() && known->second != folder) return false;
        folders.push_back(folder);
    }
    const std::string folded = Folded(relativePath);
    if (filesFolded_.count(folded) || foldersByFolded_.count(folded)) return false;
    for (const auto& f : folders)
        if (filesFolded_.count(Folded(f))) return false;

    filesFolded_.insert(folded);
    for (const auto& f : folders) foldersByFolded_.emplace(Folded(f), f);
    return true;
}

}  // namespace sp::bench
