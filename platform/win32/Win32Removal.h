#pragma once
// Registry key deletion, and removal of files and empty directories through one handle each, through the
// Win32 API, for the uninstaller (see platform/Removal.h).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Removal.h"

namespace sp {

class Win32Removal : public Removal {
public:
    // Through GetFinalPathNameByHandle on a handle to the folder.
    bool HoldFolder(const std::string& base) override;
    std::optional<std::string> HeldPath(const std::string& base) const override;
    std::optional<std::vector<std::string>> SubKeyNames(RegistryView view, RegistryRoot root,
                                                        const std::string& path) override;
    bool DeleteRegistryKey(RegistryView view, RegistryRoot root, const std::string& path) override;
    RemovalResult RemoveFile(const std::string& base, const std::string& relative) override;
    RemovalResult RemoveEmptyDirectory(const std::string& base, const std::string& relative) override;

private:
    // Each held base, upper-cased, with its final path when it was held (a run holds one or two).
    std::vector<std::pair<std::string, std::string>> held_;
};

}  // namespace sp
