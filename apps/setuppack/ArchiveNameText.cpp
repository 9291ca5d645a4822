#include "apps/setuppack/ArchiveNameText.h"

#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/ToolPaths.h"
#include "base/Exception.h"

namespace sp {

ArchiveNameText::ArchiveNameText(int codePage) {
#ifdef _WIN32
    if (codePage != kCodePageOfSystem) page_.emplace(codePage);
#else
    page_.emplace(codePage == kCodePageOfSystem ? kDefaultCodePage : codePage);
#endif
}

std::string ArchiveNameText::Shown(const std::string& name) const {
    if (!page_) return name;
#ifdef _WIN32
    try {
        return ForFile(name);
    } catch (const Exception&) {
        return name;  // as the system would show it
    }
#else
    return page_->ToUtf8Shown(name);
#endif
}

std::string ArchiveNameText::ForFile(const std::string& name) const {
    // The system's file functions end a name at a NUL byte: the file would be another one.
    if (name.find('\0') != std::string::npos) throw Exception("a NUL byte cannot be part of a file name");
    if (!page_) return name;
#ifdef _WIN32
    return ToolPath(PathFromUtf8(page_->ToUtf8(name)));
#else
    return page_->ToUtf8(name);
#endif
}

}  // namespace sp
