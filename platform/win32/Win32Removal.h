#pragma once
// Registry key deletion, and removal of files and empty directories through one handle each, through the
// Win32 API, for the uninstaller (see platform/Removal.h).
#include "platform/Removal.h"

namespace sp {

class Win32Removal : public Removal {
public:
    bool DeleteRegistryKey(RegistryRoot root, const std::string& path) override;
    RemovalResult RemoveFile(const std::string& base, const std::string& relative) override;
    RemovalResult RemoveEmptyDirectory(const std::string& base, const std::string& relative) override;
};

}  // namespace sp
