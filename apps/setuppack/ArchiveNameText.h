#pragma once
// An archive's entry names, which are bytes of a Windows code page that the archive does not record, as
// the tool's own text: UTF-8 on Linux; on Windows the system's ANSI code page, in which its file
// functions (the "A" ones, as the setup's) take names.
#include <optional>
#include <string>

#include "apps/setuppack/CodePages.h"

namespace sp {

class ArchiveNameText {
public:
    // The archive's code page, or kCodePageOfSystem: 1252 on Linux; on Windows the names' bytes as they
    // stand, which is how the setup on that system reads them. Raises EUnsupportedCodePage.
    explicit ArchiveNameText(int codePage);

    // A name for a listing; never fails (a byte without a character shows as U+FFFD).
    std::string Shown(const std::string& name) const;
    // A name for a file to write. Raises Exception (ECodePageText for a byte that the code page assigns
    // no character) for a name that cannot be written as it is meant.
    std::string ForFile(const std::string& name) const;

private:
    std::optional<CodePage> page_;  // none: the bytes as they stand
};

}  // namespace sp
