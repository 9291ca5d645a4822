#include "setup/InstallLogOwner.h"

#include <memory>
#include <string_view>

#include "base/Exception.h"
#include "format/InstallLogTags.h"

namespace sp {

std::optional<std::string> InstallLogOwner(FileSystem& files, const std::string& path) {
    // The name is on the log's second line: its first kilobyte holds it.
    char head[1024];
    int32_t size = 0;
    try {
        size = files.Open(path, FileOpenMode::Read)->Read(head, sizeof head);
    } catch (const Exception&) {
        return std::nullopt;
    }
    const std::string_view text(head, static_cast<size_t>(size));
    constexpr std::string_view tag = "\r\nAppName: ";
    static_assert(tag.substr(2) == kLogAppName);
    const size_t start = text.find(tag);
    const size_t end = start == text.npos ? start : text.find('\r', start + tag.size());
    if (end == text.npos) return std::nullopt;
    return std::string(text.substr(start + tag.size(), end - start - tag.size()));
}

}  // namespace sp
